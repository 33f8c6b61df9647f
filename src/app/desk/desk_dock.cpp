// SPDX-License-Identifier: MIT
#include "app/desk/desk_dock.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/desk/desk_files_panel.h"
#include "app/desk/desk_overlay.h"
#include "app/desk/desk_settings_panel.h"
#include "app/desk/desk_shown_panel.h"
#include "app/views/machine_view.h"

namespace velkaro::app {

// Stacks the preview's panels in one scrolling column and wires them to the page and its overlay.
// Creating the page again runs the window's callback first and then tells the overlay, which needs
// the new page's controls; the settings panel refreshes its own rows after both. Each drawing of
// the overlay calls back here, and the list of small targets is rebuilt from the cells just drawn.
DeskDock::DeskDock(runtime::Environment& environment, PanelHost& host, PageStage& stage,
                   std::function<void()> createAgain, QWidget* parent)
    : QDockWidget(tr("Desk preview"), parent) {
    setObjectName("DeskPreview");
    setFeatures(QDockWidget::DockWidgetClosable);  // neither moved nor floated
    setFixedWidth(kWidth);
    // A child of the stage, not of the dock, because it has to lie over the page; the dock keeps
    // only a pointer to it.
    overlay_ = new TouchCellOverlay(host, stage);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    settings_ = new DeskSettingsPanel(
        environment,
        [this, createAgain = std::move(createAgain)] {
            createAgain();
            overlay_->pageCreated();
        },
        [&host] {
            host.hide();
            host.show();
        },
        content);
    layout->addWidget(settings_);
    overlaySwitch_ =
        new QCheckBox(tr("Mark touch cells and targets under %1 px").arg(kSmallestTarget), content);
    smallTargets_ = new QLabel(content);
    smallTargets_->setWordWrap(true);
    smallTargets_->hide();
    // Switching on draws the cells at once, so the list is filled before its label appears.
    connect(overlaySwitch_, &QCheckBox::toggled, overlay_, [this](bool on) {
        overlay_->setOn(on);
        smallTargets_->setVisible(on);
    });
    overlay_->setRedrawn([this] { listSmallTargets(); });
    layout->addWidget(overlaySwitch_);
    layout->addWidget(smallTargets_);
    shown_ = new DeskShownPanel(environment.shown(), content);
    layout->addWidget(shown_, 1);
    layout->addWidget(new DeskFilesPanel(environment, content));
    if (const runtime::machine::Machine* machine = environment.machine()) {
        auto* box = new QGroupBox(tr("Machine"), content);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(new MachineStatus(*machine, box));
        layout->addWidget(box);
    }

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of `content`, which was made without a parent.
    scroll->setWidget(content);
    setWidget(scroll);
}

QString DeskDock::smallTargetsText() const {
    return smallTargets_->text();
}

// Runs only after a drawing, so the text stands still while the page does, and stays in the hidden
// label once the overlay is off.
void DeskDock::listSmallTargets() {
    QStringList small;
    for (const TouchTargetOnPage& target : overlay_->cells().targets) {
        if (isSmall(target)) {
            small << QString("%1 %2×%3")
                         .arg(QString::fromStdString(target.scriptName))
                         .arg(target.rect.width())
                         .arg(target.rect.height());
        }
    }
    smallTargets_->setText(small.isEmpty()
                               ? tr("No target under %1 px").arg(kSmallestTarget)
                               : tr("Under %1 px: %2").arg(kSmallestTarget).arg(small.join(", ")));
}

}  // namespace velkaro::app
