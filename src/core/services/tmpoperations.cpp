/*
 * Wraps each call of the template and printing services in one pattern: Guarded runs a lambda that
 * makes a fresh client and makes the call, catches what it throws, and on failure sets the user
 * text and logs prefix plus cause. Each operation then turns the service's answer codes into
 * texts. Outputs are built in locals and reach the caller only after success.
 */
#include "services/tmpoperations.h"

#include <exception>
#include <utility>

#include "foundation/log.h"
#include "services/catalogueconvert.h"
#include "services/serviceclients.h"

namespace albumist {

namespace {

constexpr const char* kCartNetworkError = "添加到购物车失败，请检查网络是否稳定！";
constexpr const char* kCartLogPrefix = "添加到购物车失败，原因：";

// Runs one service call; any failure, thrown or reported, becomes the user's text and one log line.
template <class Call>
bool Guarded(const TGlobalInfo& info, const char* userText, const char* logPrefix, Call&& call, std::string& errorMsg) {
  errorMsg.clear();
  std::string cause;
  bool ok = false;
  try {
    // The call reports its own failure by returning false and filling cause; a throw fills cause
    // from the exception instead. Example: a thrown std::runtime_error("timeout") logs the prefix
    // followed by "timeout".
    ok = call(cause);
  } catch (const std::exception& e) {
    cause = e.what();
  } catch (...) {
    cause = "unknown error";
  }
  if (ok) return true;
  errorMsg = userText;
  WriteLog(albumist::DayLog(info.Folders().state), logPrefix + cause);
  return false;
}

std::unique_ptr<albumist::TmpServicesSoap> TemplateClient(const TGlobalInfo& info) {
  // A new client per operation, on the configured template service address.
  return albumist::CreateTemplateServiceClient(true, info.FTmpserviceUrl);
}

// Moves the lists of a freshly read catalogue into the caller's instead of copying each product;
// anything else is copied.
void HandOver(TProductsInfo& from, TProductsInfo& to) {
  // Lists can only be swapped when every property of the class is an object list; a single other
  // property makes the whole catalogue be copied instead.
  for (const TMPropInfo* prop : to.ClassInfo().Props()) {
    if (prop->kind != TMPropKind::ObjectList) {
      albumist::AssignObject(to, from);
      return;
    }
  }
  // After the swap `from` holds the caller's previous lists, which are dropped with the local
  // answer in FetchProductList.
  for (const TMPropInfo* prop : to.ClassInfo().Props()) std::swap(prop->ObjectList(to), prop->ObjectList(from));
}

}  // namespace

bool FetchTemplate(const TGlobalInfo& info, int32_t templateId, std::unique_ptr<TBook>& book, std::string& errorMsg) {
  // Replaced before the call, so the caller never keeps the previous book after a failed fetch.
  book = std::make_unique<TBook>();
  TBook& target = *book;
  return Guarded(info, "获取模板失败，请检查网格是否稳定！", "获取模板失败，原因：", [&](std::string& cause) {
    return TemplateClient(info)->GetTemplate(templateId, target, cause);
  }, errorMsg);
}

bool AddWorkToCart(const TGlobalInfo& info, const TBook& work, const std::string& previewImage,
                   const std::string& userTicket, std::string& serverWorkId, std::string& errorMsg) {
  int32_t answer = 0;
  bool answered = Guarded(info, kCartNetworkError, kCartLogPrefix, [&](std::string& cause) {
    return TemplateClient(info)->CreateNewWorkAndAddToCart(work, previewImage, userTicket, answer, cause);
  }, errorMsg);
  if (!answered) return false;
  serverWorkId = std::to_string(answer);
  // Only a positive answer is a work id; -2, -1 and 0 each replace the empty text Guarded left
  // with their own.
  switch (answer) {
    case -2: errorMsg = "参数非法"; break;
    case -1: errorMsg = "登录失败"; break;
    case 0: errorMsg = "未知异常"; break;
    default: break;
  }
  return answer > 0;
}

bool FetchServerFonts(const TGlobalInfo& info, std::unique_ptr<TFontsClass>& fonts, std::string& errorMsg) {
  return Guarded(
      info, "获取服务器字体信息失败，请检查网络是否稳定！", "获取服务器字体信息失败，原因：",
      [&](std::string& cause) {
        auto list = std::make_unique<TFontsClass>();
        if (!TemplateClient(info)->GetSupFonts(list->fonts, cause)) return false;
        // Assigned only after the call succeeded, so a failure leaves the caller's list untouched.
        fonts = std::move(list);
        return true;
      },
      errorMsg);
}

bool ReportUploadComplete(const TGlobalInfo& info, int32_t serverWorkId, const std::string& userTicket,
                          std::string& errorMsg) {
  std::string answer;
  bool ok = Guarded(
      info, "上传完成更新失败，请检查网络是否稳定", "上传完成更新失败，原因：",
      [&](std::string& cause) {
        return TemplateClient(info)->HttpUploadWorkComplete(serverWorkId, userTicket, answer, cause);
      },
      errorMsg);
  // An empty answer means accepted; any text is the service's reason for refusing.
  if (ok && !answer.empty()) {
    errorMsg = answer;  // the server's reason
    ok = false;
  }
  // The prefix goes on in every case, also onto an empty text on success.
  errorMsg = "WorkComplete:" + errorMsg;
  return ok;
}

bool FetchProductList(const TGlobalInfo& info, TProductsInfo& products, std::string& errorMsg) {
  return Guarded(info, "获取产品信息失败，请检查网格是否稳定！", "获取产品信息失败，原因：", [&](std::string& cause) {
    TProductsInfo answer;
    if (!TemplateClient(info)->GetProductList(answer, cause)) return false;
    // Checked before HandOver, so a catalogue that fails to convert never reaches the caller's.
    if (!albumist::PrepareServiceCatalogue(answer, info.FPageSetting, cause)) return false;
    HandOver(answer, products);
    return true;
  }, errorMsg);
}

bool SubmitPrintingOrder(const TGlobalInfo& info, const TPrintingOrder& order, const std::string& userTicket,
                         std::string& answer, std::string& errorMsg) {
  std::string received;
  bool answered = Guarded(info, kCartNetworkError, kCartLogPrefix, [&](std::string& cause) {
    auto client = albumist::CreatePrintingServiceClient(true, info.FPTServicesUrl);
    return client->SavePrintingOrder(order, userTicket, received, cause);
  }, errorMsg);
  if (!answered) return false;
  answer = received;
  // Answers "0", "-1" and "-2" are refusals; any other text is the order's key.
  if (answer == "0") errorMsg = "未知异常";
  else if (answer == "-1") errorMsg = "登录失败";
  else if (answer == "-2") errorMsg = "参数非法";
  else return true;
  return false;
}

}  // namespace albumist
