// SPDX-License-Identifier: MIT
#pragma once
// Where the operator reads the runtime's notices: a banner across the foot of the page,
// above its footer, that goes when its time is up or when it is touched. A script's
// screenshot shows it as the screen does.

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
    QPointer<QLabel> banner_;
};

}  // namespace velkaro::runtime
