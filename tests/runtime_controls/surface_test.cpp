// SPDX-License-Identifier: MIT
// Drawing surfaces: what they record, what they show, and persistent drawing.

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "controls_fixture.h"
#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/pictures/qt_picture.h"

namespace velkaro::testing {
namespace {

using Record = std::vector<std::string>;

// Gives the pixels the control would paint now. QWidget::grab runs the painting into a pixmap, so
// the control need not be visible and no event loop has to run first.
QImage shownImage(host::Control& control) {
    return runtime::coreOf(&control)->view()->grab().toImage();
}

TEST_F(ControlsTest, SurfaceRecordsEachOperationAsPassedWhereAskedFor) {
    // The odd spellings are deliberate input: the drawings taken below under "Flag.Anzeige" and
    // "Flag.Bild(2)" show that letter case and a plus sign in the index make no difference.
    env().operatorInterface().recordDrawingOf({"flag.ANZEIGE", "Flag", "Flag.Bild(+2)"});
    host::UserControlSite& flag =
        site().createUserControl(at("Flag", 465, 300, 1350, 1335), "Flag");
    host::PictureBox& quelle = flag.createPictureBox(at("Quelle", 0, 0, 960, 600));
    host::PictureBox& anzeige = flag.createPictureBox(at("Anzeige", 0, 0, 960, 856));
    // Two controls share the name "Bild" and differ only in the index given last, so a record has
    // to be kept by name and index together.
    host::PictureBox& bild1 = flag.createPictureBox(at("Bild", 0, 0, 960, 856, 1));
    host::PictureBox& bild2 = flag.createPictureBox(at("Bild", 0, 0, 960, 856, 2));
    // All four boxes get the same line. An empty record for Quelle or Bild(1) further down
    // therefore means that nobody asked for it, not that nothing was drawn.
    for (host::PictureBox* box : {&quelle, &bild1, &bild2, &anzeige})
        box->surface().line(0, 0, 0, 122.5f, rgb(192, 192, 192));
    // Quelle has no picture, yet the copy is recorded with its eight numbers: the record holds the
    // call as passed, not its effect on the pixels.
    anzeige.surface().copy(quelle.surface(), 15, 0, 15, 600, 15, 128, 15, 600);
    flag.surface().box(0, 1676.25f, 19200, 1691.25f, rgb(255, 255, 255));
    // Clearing the surface adds a "clear" entry and leaves the earlier entries in the record.
    anzeige.surface().clear();

    EXPECT_EQ(driver().takeDrawing("Flag.Anzeige"),
              (Record{"line 0 0 0 122.5 192,192,192", "copy 15 0 15 600 15 128 15 600", "clear"}));
    EXPECT_EQ(driver().takeDrawing("Flag"), (Record{"box 0 1676.25 19200 1691.25 255,255,255"}));
    EXPECT_EQ(driver().takeDrawing("Flag.Bild(2)"), (Record{"line 0 0 0 122.5 192,192,192"}));
    EXPECT_TRUE(driver().takeDrawing("Flag.Anzeige").empty());  // taken
    // Surfaces no one asks for keep no record at all.
    EXPECT_TRUE(driver().takeDrawing("Flag.Quelle").empty());
    EXPECT_TRUE(driver().takeDrawing("Flag.Bild(1)").empty());
    // The empty name stands for the site's own surface, as the lookup two lines down shows.
    EXPECT_TRUE(driver().takeDrawing("").empty());
    // Looking a surface up by name works without a record having been asked for.
    EXPECT_EQ(driver().surfaceOf("Flag.Quelle"), &quelle.surface());
    EXPECT_EQ(driver().surfaceOf(""), &site().surface());
}

TEST_F(ControlsTest, LinesIncludeBothEndsAndBoxesAreFilled) {
    // Fifteen units make one pixel, so this box is 300 / 15 = 20 pixels wide and high.
    host::PictureBox& box = site().createPictureBox(at("Box", 0, 0, 300, 300));
    box.setBackColor(rgb(0, 0, 0));
    box.surface().line(15, 30, 15, 90, rgb(255, 255, 255));  // pixels (1, 2) to (1, 6)
    box.surface().box(150, 150, 210, 180, rgb(255, 0, 0));   // pixels (10, 10) to (14, 12)
    const QImage image = shownImage(box);
    EXPECT_EQ(image.pixelColor(1, 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1, 6), QColor(Qt::white));
    // The line ends at 90 / 15 = 6 and includes that row, so row 7 is the first one left in the
    // background colour.
    EXPECT_EQ(image.pixelColor(1, 7), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(14, 12), QColor(Qt::red));
    // The box covers columns 10 to 14, both included, which makes column 15 the first one outside.
    EXPECT_EQ(image.pixelColor(15, 12), QColor(Qt::black));
}

TEST_F(ControlsTest, CopyTakesTheSourcesPictureScaledToTheDestination) {
    host::PictureBox& quelle = site().createPictureBox(at("Quelle", 0, 0, 60, 30));
    host::PictureBox& anzeige = site().createPictureBox(at("Anzeige", 0, 0, 300, 300));
    anzeige.setBackColor(rgb(0, 0, 0));
    // Copying from a surface without a picture must leave the destination as it was, here the
    // black background.
    anzeige.surface().copy(quelle.surface(), 0, 0, 60, 30, 0, 0, 60, 30);  // no picture yet
    EXPECT_EQ(shownImage(anzeige).pixelColor(0, 0), QColor(Qt::black));

    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The single blue pixel sits in the last column and row, so its place after scaling shows both
    // the scale and the offset.
    picture.setPixelColor(3, 1, Qt::blue);
    quelle.surface().setPicture(std::make_shared<runtime::QtPicture>(picture, "/p/flag.bmp"));
    // The path handed over with the picture is what the property gives back.
    EXPECT_EQ(quelle.property("Picture"), Variant("/p/flag.bmp"));
    // The 4 x 2 picture onto 8 x 4 pixels at (2, 2).
    anzeige.surface().copy(quelle.surface(), 0, 0, 60, 30, 30, 30, 120, 60);
    const QImage image = shownImage(anzeige);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::green));
    // Each source pixel becomes 2 x 2 pixels, so blue (3, 1) lands on columns 2 + 6 to 2 + 7 and
    // rows 2 + 2 to 2 + 3, that is (8, 4) to (9, 5).
    EXPECT_EQ(image.pixelColor(9, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(8, 4), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(10, 6), QColor(Qt::black));
}

// Lines, boxes and copies of whole pixels are written straight into the surface's image;
// the result must be what Qt's painter draws for them, at the edges too.
TEST_F(ControlsTest, DirectDrawingGivesWhatAPainterGives) {
    QImage picture(4, 6, QImage::Format_RGB32);
    // Every pixel gets its own colour, so a copy that is off by one column or row cannot match by
    // chance.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) picture.setPixelColor(x, y, QColor(40 * x, 30 * y, 200));
    host::PictureBox& quelle = site().createPictureBox(at("Quelle", 0, 0, 60, 90));
    quelle.surface().setPicture(std::make_shared<runtime::QtPicture>(picture, "/p/flag.bmp"));
    host::PictureBox& anzeige = site().createPictureBox(at("Anzeige", 0, 0, 300, 300));
    anzeige.setBackColor(rgb(0, 0, 0));
    host::Surface& surface = anzeige.surface();
    // The drawings overlap, for example the second copy covers part of this line, so the painter
    // below has to repeat them in the same order.
    surface.line(15, -30, 15, 90, rgb(255, 255, 255));               // starts above the top
    // 400 / 15 is 26.67; the painter's line below ends at 26, and either way the surface stops at
    // column 19.
    surface.line(0, 45, 400, 45, rgb(0, 255, 0));                    // ends beyond the right edge
    surface.line(30, 120, 105, 150, rgb(255, 255, 0));               // slanted: the painter's
    surface.box(150, 150, 90, 60, rgb(255, 0, 0));                   // corners in either order
    // Column 1 of the picture, six rows high, goes to (3, 18). Only rows 18 and 19 lie on the
    // surface.
    surface.copy(quelle.surface(), 15, 0, 15, 90, 45, 270, 15, 90);  // beyond the bottom
    // The destination starts at (-1, -1), so the picture's first row and column are cut off and
    // its pixel (1, 1) appears at (0, 0).
    surface.copy(quelle.surface(), 0, 0, 60, 90, -15, -15, 60, 90);  // above and left
    // The source starts at column 3 and is two wide, but the picture's last column is 3.
    surface.copy(quelle.surface(), 45, 15, 30, 45, 240, 0, 30, 45);  // beyond the picture

    QImage expected(20, 20, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    // A pen of width 0 is cosmetic in Qt: it draws one pixel wide whatever the transformation.
    painter.setPen(QPen(Qt::white, 0));
    painter.drawLine(1, -2, 1, 6);
    painter.setPen(QPen(Qt::green, 0));
    painter.drawLine(0, 3, 26, 3);
    painter.setPen(QPen(Qt::yellow, 0));
    painter.drawLine(2, 8, 7, 10);
    // Both ends are set explicitly, so the expected slanted line includes them.
    painter.drawPoint(2, 8);
    painter.drawPoint(7, 10);
    painter.fillRect(QRect(QPoint(6, 4), QPoint(10, 10)), Qt::red);
    painter.drawImage(QRect(3, 18, 1, 6), picture, QRect(1, 0, 1, 6));
    painter.drawImage(QRect(-1, -1, 4, 6), picture, QRect(0, 0, 4, 6));
    painter.drawImage(QRect(16, 0, 2, 3), picture, QRect(3, 1, 2, 3));
    painter.end();
    // QImage compares images of different formats as unequal, hence the conversion to the format
    // of the expected image.
    EXPECT_EQ(shownImage(anzeige).convertToFormat(QImage::Format_RGB32), expected);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

  private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // False passes the event on, so the widget still paints itself while being counted.
        return false;
    }
};

// Drawing on a picture box repaints that picture box alone, however much is drawn, and
// none of the controls it lies on.
TEST_F(ControlsTest, DrawingRepaintsTheDrawnWidgetOnce) {
    host::UserControlSite& flag =
        site().createUserControl(at("Flag", 465, 300, 1350, 1335), "Flag");
    host::PictureBox& anzeige = flag.createPictureBox(at("Anzeige", 0, 0, 960, 856));
    QWidget& window = page().widget();
    window.show();
    // A hidden widget gets no paint events. Showing the window and handling its first paints
    // before the counters exist lets them start from zero.
    QApplication::processEvents();
    PaintCounter pagePaints(window);
    PaintCounter flagPaints(*runtime::coreOf(&flag)->view());
    PaintCounter displayPaints(*runtime::coreOf(&anzeige)->view());
    for (int frame = 1; frame <= 2; ++frame) {
        // This draws 960 / 15 = 64 lines before events are handled again; they must end up in a
        // single paint event.
        for (float x = 0; x < 960; x += 15) anzeige.surface().line(x, 0, x, 128, rgb(0, 255, 0));
        QApplication::processEvents();
        EXPECT_EQ(displayPaints.count, frame);
    }
    // Qt also paints what lies behind a child that is not opaque, so a count above zero here would
    // mean the box lets its parents show through.
    EXPECT_EQ(flagPaints.count, 0);
    EXPECT_EQ(pagePaints.count, 0);
}

TEST_F(ControlsTest, PersistentDrawingSurvivesAClearMadeWithoutIt) {
    host::PictureBox& box = site().createPictureBox(at("Box", 0, 0, 300, 300));
    box.setBackColor(rgb(0, 0, 0));
    host::Surface& surface = box.surface();
    // While this is on, drawing becomes part of the lasting image; switching it off makes what
    // follows passing.
    surface.setAutoRedraw(true);
    surface.box(0, 0, 15, 15, rgb(255, 255, 255));  // the frame, part of the image
    surface.setAutoRedraw(false);
    surface.box(60, 60, 75, 75, rgb(255, 0, 0));  // passing drawing, shown as well
    EXPECT_EQ(shownImage(box).pixelColor(4, 4), QColor(Qt::red));

    // With persistent drawing off, clearing removes the red box only and brings the lasting image
    // back, including the white corner.
    surface.clear();
    QImage image = shownImage(box);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::black));

    surface.setAutoRedraw(true);
    // With it on, clearing wipes the lasting image too, so the corner falls back to the background
    // colour.
    surface.clear();
    EXPECT_EQ(shownImage(box).pixelColor(0, 0), QColor(Qt::black));
}

}  // namespace
}  // namespace velkaro::testing
