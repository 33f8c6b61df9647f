// SPDX-License-Identifier: MIT
#include "runtime/widgets/message_boxes.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QMessageBox>
#include <QPushButton>

#include "runtime/widgets/controls/panel_key.h"

namespace velkaro::runtime {

namespace {

// The window a box stands over: the active one, else (a box at start-up, before the
// screen made the run's window active) the run's window that is shown. A page drawn scaled
// is a window of a graphics scene, never one of the screen: a box of its would be drawn
// inside the scene.
QWidget* ownerOfBox() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window &&
            window->graphicsProxyWidget() == nullptr)
            return window;
    }
    return nullptr;
}

}  // namespace

void ModalMessageBoxes::show(const std::string& text) {
    QWidget* owner = ownerOfBox();
    QMessageBox box(QMessageBox::NoIcon, "Velkaro", QString::fromStdString(text), QMessageBox::Ok,
                    owner);
    box.setTextFormat(Qt::PlainText);  // file and variable names hold '<' and '&'
    box.button(QMessageBox::Ok)->setMinimumSize(2 * kSmallestKey, kSmallestKey);
    box.exec();
    // The keyboard goes back to the window the box stood over, so that its keys (F12) work.
    if (owner != nullptr) owner->activateWindow();
}

}  // namespace velkaro::runtime
