/*
 * Builds the shop's fallback page as one HTML string: fixed title, texts and style, an optional
 * list of stored product categories, and an inline script that wires the retry button and the
 * category links.
 */
#include "services/unreachablepage.h"

#include "foundation/scriptliteral.h"

namespace albumist {
namespace {

// Text in an element or a quoted attribute: nothing in a category name becomes markup.
std::string HtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Replaces the five characters that HTML gives meaning, so a name like "A<B & C" shows as typed:
  // "A&lt;B &amp; C".
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Narrow enough for the catalogue's 200-pixel category pane, plain enough for a full page.
constexpr const char* kStyle =
    "body{margin:0;font:14px sans-serif;color:#444;background:#fafafa}"
    "main{max-width:420px;margin:0 auto;padding:40px 16px;text-align:center}"
    "h1{font-size:18px;color:#c0392b;margin:0 0 12px}"
    "p{margin:0 0 16px;line-height:1.6}"
    "button{font-size:15px;padding:6px 28px;border:1px solid #2e86c1;border-radius:4px;background:#3498db;"
    "color:#fff;cursor:pointer}"
    "nav{margin-top:28px;text-align:left}"
    "nav p{font-size:13px;color:#777;margin-bottom:6px}"
    "nav a{display:block;padding:5px 0;color:#2e86c1;text-decoration:none}";

}  // namespace

std::string UnreachablePageHtml(const std::string& retryUrl, const TProductsInfo* categories) {
  std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
  html += kUnreachableTitle;
  html += "</title><style>";
  html += kStyle;
  html += "</style></head><body><main><h1>";
  html += kUnreachableTitle;
  html += "</h1><p>暂时无法连接到商城，请检查网络是否正常，稍后点击“重试”。</p>"
          "<p>我的作品仍可打开、继续设计和导出。</p><button id=\"retry\" type=\"button\">";
  html += kRetryCaption;
  html += "</button>";
  // A null catalogue and one without types both give no nav element at all.
  if (categories && !categories->listPType.empty()) {
    html += "<nav id=\"categories\"><p>本机保存的产品分类：</p>";
    for (const auto& type : categories->listPType)
      html += "<a href=\"#\" data-type=\"" + std::to_string(type.pt_id) + "\">" + HtmlText(type.pt_typename) + "</a>";
    html += "</nav>";
  }
  html += "</main><script>document.getElementById(\"retry\").addEventListener(\"click\",function(){location.href=";
  // Passed through ScriptStringLiteral because the address lands inside JavaScript, not HTML text.
  html += ScriptStringLiteral(retryUrl);
  // A category click cancels the "#" navigation and hands its data-type text to
  // window.external.GoToUrl, doing nothing when the host offers no such method.
  html += ";});document.querySelectorAll(\"a[data-type]\").forEach(function(a){a.addEventListener(\"click\","
          "function(e){e.preventDefault();if(window.external&&window.external.GoToUrl)"
          "window.external.GoToUrl(a.dataset.type);});});</script></body></html>";
  return html;
}

}  // namespace albumist
