// SPDX-License-Identifier: MIT
#include "runtime/widgets/message_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace velkaro::runtime {
namespace {

TEST(ModalMessageBoxesTest, ShowsTheTextWithAFingerSizedOkButtonOnlyAndReturnsOnOk) {
    QString title, text;
    QSize okSize;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    // The operator's press on OK, as soon as the box is up; a modal window that is no
    // message box is closed after a while, so that the test fails instead of waiting.
    bool pressed = false;
    int looks = 0;
    QTimer operatorHand;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            if (++looks == 500 && modal != nullptr) modal->close();
            return;
        }
        operatorHand.stop();
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        pressed = true;
        okSize = box->button(QMessageBox::Ok)->size();
        box->button(QMessageBox::Ok)->click();
    });
    operatorHand.start(10);
    ModalMessageBoxes().show("File '<Standard\\OK.wmf> & more' can not be loaded !");
    EXPECT_TRUE(pressed);
    EXPECT_EQ(title, "Velkaro");
    EXPECT_EQ(text, "File '<Standard\\OK.wmf> & more' can not be loaded !");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttons.size(), 1);
    EXPECT_GE(okSize.width(), 48);
    EXPECT_GE(okSize.height(), 48);
}

}  // namespace
}  // namespace velkaro::runtime
