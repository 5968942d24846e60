/*
 * Drives a WebPane inside the dialog. Run stores the keys and the handler, opens the materials URL
 * for the type and size, and blocks in exec(). When the page finishes loading it receives the keys
 * through setClientStr. When the page sends a choice, the dialog records it, accepts and passes it
 * to the handler.
 */
#include "gui/designer/materialsform.h"

#include <QVBoxLayout>

#include "foundation/textutils.h"
#include "gui/web/scriptliteral.h"
#include "gui/web/webpane.h"

namespace albumist::gui {

TMaterialsForm::TMaterialsForm(ClientSession& session, QWidget* parent)
    : TBaseForm(parent), session(session), tmpWb(new WebPane(session, Panel1())) {
  SetCaption(QStringLiteral("下载更多素材"));
  setObjectName(QStringLiteral("TMaterialsForm"));
  resize(750, 500);
  auto* layout = new QVBoxLayout(Panel1());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tmpWb);
  ExternalHandlers handlers;
  handlers.OnpageComplete = [this] {
    // The keys go in as a script string literal, and the call is guarded so a page without
    // setClientStr raises no script error.
    tmpWb->page()->runJavaScript(QStringLiteral("window.setClientStr && window.setClientStr(%1);")
                                     .arg(ScriptStringLiteral(QString::fromStdString(FjsonClientKeys))));
  };
  handlers.onsendClientStr = [this](const QString& sType, const QString& keys) {
    chosen = true;
    // accept() ends exec() only once control is back in its event loop, so the handler below still
    // runs before Run returns.
    accept();
    if (onsendClientStrBack) onsendClientStrBack(sType.toStdString(), keys.toStdString());
  };
  tmpWb->ProvideExternal(std::move(handlers));
}

bool TMaterialsForm::Run(int32_t type, int32_t sizeId, const std::string& currentKeys, ChoiceHandler onChoice) {
  FjsonClientKeys = currentKeys;
  onsendClientStrBack = std::move(onChoice);
  // Reset on every run, so a form reused after a choice starts out without one.
  chosen = false;
  const std::string url =
      FillTemplate(session.info().FMaterialsUrl, {std::to_string(type), std::to_string(sizeId)});
  tmpWb->Navigate(QString::fromStdString(url));
  exec();
  return chosen;
}

}  // namespace albumist::gui
