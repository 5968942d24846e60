#pragma once
// Whether the work designer can run here: its page and libraries beside the executable and a
// web engine that starts. Asked before a design begins.
#include <QCoreApplication>
#include <QString>

#include "foundation/appcontext.h"

namespace albumist::gui {

inline constexpr const char* kDesignerMissingLog = "电脑没有安装设计器组件，出错提示：";
inline constexpr const char* kDesignerMissingWarning = "您电脑没有安装设计器组件，请重新安装本软件后再进行制作.";

// True when the designer can run; otherwise logs the reason after kDesignerMissingLog, warns
// with kDesignerMissingWarning under the caption "提示" and returns false.
// `programFolder`: where the designer lies, the executable's folder unless a caller says.
bool CheckFlashPlayer(const AppContext& app, const QString& programFolder = QCoreApplication::applicationDirPath());

}  // namespace albumist::gui
