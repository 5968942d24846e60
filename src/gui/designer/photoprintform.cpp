#include "gui/designer/photoprintform.h"

#include <QDir>

namespace albumist::gui {
namespace {

constexpr const char* kMovieName = "Vexa_Printing_Client.swf";

}  // namespace

TFlashPhototForm::TFlashPhototForm(PageHost& host, QWidget* parent) : MovieWindow(host, parent) {
  setObjectName(QStringLiteral("TFlashPhototForm"));
  ClientSession& client = host.Session();
  TWorkInfo* work = client.currentWork.Get();
  if (!work) return;
  auto owned = std::make_unique<PhotoPrintSession>(client.app, client.data, *work, MakePorts());
  session = owned.get();
  // The page shows the reduced copies and, for a reopened work, the full-size ones: both live in
  // the work folder.
  QDir().mkpath(QString::fromStdString(work->userWorkRoot));
  PlayMovie(std::move(owned), kMovieName, {QString::fromStdString(work->userWorkRoot)});
}

}  // namespace albumist::gui
