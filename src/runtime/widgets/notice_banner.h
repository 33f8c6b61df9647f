// SPDX-License-Identifier: MIT
#pragma once
// Where the operator reads the runtime's notices: over the page's header band
// (header_band.h), beside every input and dialog, until the notice's time is up. While one
// stands the band shows the header's face with the notice in its place, the header's
// title hidden, and the mark beside it stays in front. A touch there passes on to the page
// as if the notice were not there; the text, in the palette's information colours, is sized
// with the band and so with the page. A script's screenshot shows it as the screen does.
// Its widgets are the page's child "NoticeBand" and, in it, "Notice".

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "runtime/core/notices.h"

namespace velkaro::runtime {

class NoticeBanner {
  public:
    // Shows the notices of `notices` over `page` (a notice shown now at once), until the
    // banner goes; neither is owned, and both must outlive it.
    NoticeBanner(QWidget& page, OperatorNotices& notices);
    ~NoticeBanner();
    NoticeBanner(const NoticeBanner&) = delete;
    NoticeBanner& operator=(const NoticeBanner&) = delete;

  private:
    void show(const std::string& text);

    QWidget& page_;
    OperatorNotices& notices_;
    QPointer<QWidget> band_;
    QLabel* banner_;  // in the band
};

}  // namespace velkaro::runtime
