// Drawing surfaces: what they record, what they show, and persistent drawing.

#include <QWidget>
#include <memory>

#include "controls_fixture.h"
#include "runtime/controls/control_core.h"
#include "runtime/pictures/qt_picture.h"

namespace velkaro::testing {
namespace {

using Record = std::vector<std::string>;

QImage shownImage(host::Control& control) {
    return runtime::coreOf(&control)->view()->grab().toImage();
}

TEST_F(ControlsTest, SurfaceRecordsEachOperationAsPassed) {
    host::UserControlSite& flag =
        site().createUserControl(at("Flag", 465, 300, 1350, 1335), "Flag");
    host::PictureBox& quelle = flag.createPictureBox(at("Quelle", 0, 0, 960, 600));
    host::PictureBox& anzeige = flag.createPictureBox(at("Anzeige", 0, 0, 960, 856));
    anzeige.surface().line(0, 0, 0, 122.5f, rgb(192, 192, 192));
    anzeige.surface().copy(quelle.surface(), 15, 0, 15, 600, 15, 128, 15, 600);
    flag.surface().box(0, 1676.25f, 19200, 1691.25f, rgb(255, 255, 255));
    anzeige.surface().clear();

    EXPECT_EQ(page().takeDrawing("Flag.Anzeige"),
              (Record{"line 0 0 0 122.5 192,192,192", "copy 15 0 15 600 15 128 15 600", "clear"}));
    EXPECT_EQ(page().takeDrawing("Flag"), (Record{"box 0 1676.25 19200 1691.25 255,255,255"}));
    EXPECT_TRUE(page().takeDrawing("Flag.Anzeige").empty());  // taken
    EXPECT_EQ(page().surfaceOf("Flag.Quelle"), &quelle.surface());
    EXPECT_EQ(page().surfaceOf(""), &site().surface());
}

TEST_F(ControlsTest, LinesIncludeBothEndsAndBoxesAreFilled) {
    host::PictureBox& box = site().createPictureBox(at("Box", 0, 0, 300, 300));
    box.setBackColor(rgb(0, 0, 0));
    box.surface().line(15, 30, 15, 90, rgb(255, 255, 255));  // pixels (1, 2) to (1, 6)
    box.surface().box(150, 150, 210, 180, rgb(255, 0, 0));   // pixels (10, 10) to (14, 12)
    const QImage image = shownImage(box);
    EXPECT_EQ(image.pixelColor(1, 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1, 6), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1, 7), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(14, 12), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 12), QColor(Qt::black));
}

TEST_F(ControlsTest, CopyTakesTheSourcesPictureScaledToTheDestination) {
    host::PictureBox& quelle = site().createPictureBox(at("Quelle", 0, 0, 60, 30));
    host::PictureBox& anzeige = site().createPictureBox(at("Anzeige", 0, 0, 300, 300));
    anzeige.setBackColor(rgb(0, 0, 0));
    anzeige.surface().copy(quelle.surface(), 0, 0, 60, 30, 0, 0, 60, 30);  // no picture yet
    EXPECT_EQ(shownImage(anzeige).pixelColor(0, 0), QColor(Qt::black));

    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.setPixelColor(3, 1, Qt::blue);
    quelle.surface().setPicture(std::make_shared<runtime::QtPicture>(picture, "/p/flag.bmp"));
    EXPECT_EQ(quelle.property("Picture"), Variant("/p/flag.bmp"));
    // The 4 x 2 picture onto 8 x 4 pixels at (2, 2).
    anzeige.surface().copy(quelle.surface(), 0, 0, 60, 30, 30, 30, 120, 60);
    const QImage image = shownImage(anzeige);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(9, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(8, 4), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(10, 6), QColor(Qt::black));
}

TEST_F(ControlsTest, PersistentDrawingSurvivesAClearMadeWithoutIt) {
    host::PictureBox& box = site().createPictureBox(at("Box", 0, 0, 300, 300));
    box.setBackColor(rgb(0, 0, 0));
    host::Surface& surface = box.surface();
    surface.setAutoRedraw(true);
    surface.box(0, 0, 15, 15, rgb(255, 255, 255));  // the frame, part of the image
    surface.setAutoRedraw(false);
    surface.box(60, 60, 75, 75, rgb(255, 0, 0));  // passing drawing, shown as well
    EXPECT_EQ(shownImage(box).pixelColor(4, 4), QColor(Qt::red));

    surface.clear();
    QImage image = shownImage(box);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::black));

    surface.setAutoRedraw(true);
    surface.clear();
    EXPECT_EQ(shownImage(box).pixelColor(0, 0), QColor(Qt::black));
}

}  // namespace
}  // namespace velkaro::testing
