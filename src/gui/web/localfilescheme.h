#pragma once
// The designer page's way to local pictures: the URL scheme "albumist-file" serves files below
// a few folders the window names (the movie's own folder, the template folder, the work folder,
// the text-image folder) and nothing else, so a page never gets general file access.
// The page and its pictures share the scheme, so the page may read its canvas back (the cover).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace albumist::gui {

inline constexpr const char* kLocalFileScheme = "albumist-file";

// Declares the scheme to the web engine; must run before the QApplication is made.
void RegisterLocalFileScheme();

// The URL of a local file for the page (separators of either kind, doubled ones too).
QUrl LocalFileUrl(const QString& path);

class LocalFileSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  explicit LocalFileSchemeHandler(QObject* parent = nullptr) : QWebEngineUrlSchemeHandler(parent) {}

  // Folders whose files (and subfolders' files) may be served while `owner` lives; each
  // player names its own, and the files of all living players are served.
  void SetRoots(const QObject* owner, const QStringList& folders);
  // The file a URL stands for when it lies below a root; empty otherwise.
  QString ServedFile(const QUrl& url) const;

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QHash<const QObject*, QStringList> roots;  // canonical, each ending in "/"
};

}  // namespace albumist::gui
