// SPDX-License-Identifier: MIT
#include "app/desk/desk_files_panel.h"

#include <QFormLayout>
#include <QLineEdit>

namespace velkaro::app {

namespace {

// A path of any length stays on one line and can be scrolled, selected and copied.
QLineEdit* path(const std::string& text, QWidget* parent) {
    auto* field = new QLineEdit(QString::fromStdString(text), parent);
    field->setReadOnly(true);
    field->setToolTip(field->text());
    field->setCursorPosition(0);
    return field;
}

}  // namespace

DeskFilesPanel::DeskFilesPanel(runtime::Environment& environment, QWidget* parent)
    : QGroupBox(tr("Files"), parent) {
    auto* form = new QFormLayout(this);
    form->addRow(tr("State:"), path(environment.stateDirectory(), this));
    form->addRow(tr("C:\\ is:"), path(environment.fullPath("C:\\"), this));
}

}  // namespace velkaro::app
