/*
 * Declares the albumist-file scheme, builds its URLs and answers its requests. SetRoots keeps one
 * list of canonical folders for each owning object and drops it when that owner is destroyed.
 * ServedFile turns a request URL into a canonical file path, but only when the path lies below a
 * root of some living owner. requestStarted then replies with that file or fails the job.
 */
#include "gui/web/localfilescheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace albumist::gui {

void RegisterLocalFileScheme() {
  QWebEngineUrlScheme scheme(kLocalFileScheme);
  // Path syntax: the URL has no host, so the file's path is the whole URL path.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  // CORS-enabled: the designer pages load their scripts as ES modules, which are fetched in CORS mode.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                  QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl LocalFileUrl(const QString& path) {
  // Backslashes become slashes before cleanPath, so "C:\a\\b" becomes "C:/a//b" and then "C:/a/b".
  QString clean = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
  QUrl url;
  url.setScheme(QString::fromLatin1(kLocalFileScheme));
  url.setPath(clean);
  return url;
}

void LocalFileSchemeHandler::SetRoots(const QObject* owner, const QStringList& folders) {
  // The destroyed connection is made only on an owner's first call, so calling again replaces its
  // list without adding another connection.
  if (!roots.contains(owner)) connect(owner, &QObject::destroyed, this, [this, owner] { roots.remove(owner); });
  QStringList canonicalRoots;
  for (const QString& folder : folders) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A missing folder has an empty canonical path and is skipped. The trailing "/" keeps the root
    // "/a/b/" from matching "/a/bc/x".
    if (!canonical.isEmpty()) canonicalRoots << (canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/'));
  }
  roots.insert(owner, canonicalRoots);
}

QString LocalFileSchemeHandler::ServedFile(const QUrl& url) const {
  if (url.scheme() != QLatin1String(kLocalFileScheme)) return {};
  // The canonical path resolves "..", doubled separators and links, so the prefix test below
  // sees where the file really is.
  const QFileInfo file(url.path());
  // This also turns away folders and missing files, whose canonical path would be empty.
  if (!file.isFile()) return {};
  const QString canonical = file.canonicalFilePath();
  for (const QStringList& ownerRoots : roots)
    for (const QString& root : ownerRoots)
      if (canonical.startsWith(root)) return canonical;
  return {};
}

void LocalFileSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QString path = ServedFile(job->requestUrl());
  if (path.isEmpty()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The job is the QFile's parent, so the file is freed with the job, also after the failed open
  // below.
  auto* file = new QFile(path, job);
  if (!file->open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  static const QMimeDatabase mimes;
  // The MIME type comes from the file's extension alone. The database is built once, on the first
  // served request.
  job->reply(mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8(), file);
}

}  // namespace albumist::gui
