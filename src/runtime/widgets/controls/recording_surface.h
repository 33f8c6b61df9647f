// SPDX-License-Identifier: MIT
#pragma once
// The drawing surface of picture boxes and of the component's own controls: lines, filled
// boxes and picture copies in twips, drawn into the widget's image and, where a script may
// ask for them, recorded as text in the order made.
//
// Persistent drawing (AutoRedraw): drawing made while it is on becomes part of the
// surface's image and is erased only by a clear made while it is on. Drawing made while
// it is off is shown as well, above the persistent image, until the next clear erases it;
// a clear made while it is off leaves the persistent image. So a page can draw its frame
// once with persistent drawing on and clear and redraw its moving parts with it off.
//
// A point in twips lies in the pixel that contains it (x / twips per pixel, rounded down).
//
// Drawing is cheap enough for an animation: straight lines, boxes and unscaled copies of an
// opaque picture are written into the image directly, with the pixels a painter would give;
// the text of an operation is made only while recording; a widget is asked to repaint
// once however much is drawn before it paints.

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "host/controls.h"

namespace velkaro::runtime {

class OperatorInterface;

enum class Recording { Off, On };

// Whether the surface of the control named `scriptName` records its drawing: only when the
// run may ask for it (OperatorInterface::recordsDrawing), so that neither a window that runs for
// days nor a script's surfaces it never asks for collect every frame of their animations.
Recording recordingOf(const OperatorInterface& operatorInterface, const std::string& scriptName);

class RecordingSurface : public host::Surface {
  public:
    // `view` is the widget the surface belongs to and draws on; it outlives the surface.
    RecordingSurface(QWidget& view, float twipsPerPixelX, float twipsPerPixelY,
                     Recording recording);

    void line(float x1, float y1, float x2, float y2, Colour colour) override;
    void box(float x1, float y1, float x2, float y2, Colour colour) override;
    // Copies from the source surface's picture; a source without a picture draws nothing.
    void copy(const host::Surface& source, float sx, float sy, float sw, float sh, float dx,
              float dy, float dw, float dh) override;
    void clear() override;
    void setAutoRedraw(bool on) override;
    void setPicture(host::PicturePtr picture) override;
    host::PicturePtr picture() const override { return picture_; }

    // Paints the picture (at its own size, top left), the persistent and the passing image.
    // The widget is asked to repaint once after any drawing until it paints.
    void paint(QPainter& painter);

    // The operations recorded since the last call ("line X1 Y1 X2 Y2 R,G,B",
    // "box X1 Y1 X2 Y2 R,G,B", "copy SX SY SW SH DX DY DW DH", "clear"), numbers as passed.
    std::vector<std::string> takeRecord();

    // Called after every setPicture, also of the picture already held.
    std::function<void()> onPictureChanged;

    // The picture the surface shows: its own, else the one it was last copied from since
    // its last clear (a waving flag copies its picture column by column).
    host::PicturePtr shownPicture() const { return picture_ ? picture_ : copiedFrom_; }
    // Called after the shown picture changed.
    std::function<void()> onShownPictureChanged;

  private:
    QImage& layer();
    QPoint pixel(float x, float y) const;
    QRect pixelRect(float x, float y, float w, float h) const;
    // Records the text that `text()` makes, only when recording.
    template <class Text>
    void record(Text text);
    // Asks the widget to repaint unless it was asked since it last painted.
    void changed();

    QWidget& view_;
    float twipsPerPixelX_;
    float twipsPerPixelY_;
    Recording recording_;
    bool autoRedraw_ = false;
    bool updatePending_ = false;
    // Notes that the surface now shows `picture` as copied from.
    void copiedFrom(host::PicturePtr picture);

    host::PicturePtr picture_;
    host::PicturePtr copiedFrom_;
    QImage persistent_;
    QImage passing_;
    std::vector<std::string> record_;
};

}  // namespace velkaro::runtime
