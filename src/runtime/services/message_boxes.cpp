/*
 * Shows a text in a modal box over the active window; a nested event loop runs until the operator
 * closes it.
 */
#include "runtime/services/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace velkaro::runtime {

void ModalMessageBoxes::show(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, "Velkaro", QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // file and variable names hold '<' and '&'
    box.exec();
}

}  // namespace velkaro::runtime
