/*
 * Serves three SOAP services (templates and works, accounts, photo printing), each as a
 * SoapEndpoint holding its WSDL and a map from request type name to handler. On registers a typed
 * handler: it adds the operation to the WSDL and wraps the handler so that, at call time, the
 * request is read, the handler runs and its result is written as the response. Mount binds an
 * endpoint to a path: GET answers the WSDL with the caller's base URL, and POST goes through
 * AnswerSoap, which parses the envelope, picks the operation, applies injected SOAP faults and
 * turns exceptions into faults. All handlers share the ShopContext store, which holds tickets,
 * onces, users, works and photos.
 */
#include "shopservices.h"

#include <algorithm>
#include <map>
#include <memory>

#include "accounts.h"
#include "foundation/digest.h"
#include "foundation/fileutils.h"
#include "imaging/imageroutines.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "httpfiles.h"
#include "services/accountservicetypes.h"
#include "services/printservicetypes.h"
#include "services/tmpservicetypes.h"
#include "wirefiles.h"
#include "wsdl.h"

namespace albumist::shopd {

namespace tmp = albumist::tmpsvc;
namespace reg = albumist::regsvc;
namespace prt = albumist::printsvc;
namespace soap = albumist::soap;

namespace {

// ---- One SOAP endpoint: its description and its operations ----

// Answers that are model objects come as a reference or an owning pointer.
template <class T>
const T& Held(const T& value) {
  // Held lets On write a handler's result whether it is a value, a reference or a unique_ptr (as
  // GetProductList returns).
  return value;
}
template <class T>
const T& Held(const std::unique_ptr<T>& value) {
  return *value;
}

template <class T>
std::unique_ptr<T> CloneOf(const T& object) {
  // release() moves ownership of the clone into a unique_ptr<T>.
  return std::unique_ptr<T>(static_cast<T*>(albumist::CloneObject(object).release()));
}

using OperationFn = std::function<std::string(const std::string& body, const httplib::Request& req)>;

struct SoapEndpoint {
  explicit SoapEndpoint(const soap::ServiceDescription& d) : service(d), wsdl(d) {}
  soap::ServiceDescription service;
  WsdlBuilder wsdl;
  // Keyed by Request::kTypeName; AnswerSoap looks up envelope.Operation() here.
  std::map<std::string, OperationFn> operations;

  template <class Request, class Result, class Fn>
  void On(Fn fn) {
    wsdl.Operation<Request, Result>();
    // The namespace is copied into the closure, so the wrapper does not refer back to the
    // endpoint.
    const std::string ns = service.ns;
    operations[Request::kTypeName] = [fn, ns](const std::string& body, const httplib::Request& req) {
      Request request;
      std::string errorMsg;
      // An unreadable request throws invalid_argument, which AnswerSoap answers as a 400 Sender
      // fault; handlers throw the same type for bad input, such as an unknown template id.
      if (!soap::ReadSoapRequest(body, request, errorMsg)) throw std::invalid_argument(errorMsg);
      // decltype(auto) keeps a reference return as a reference, so GetTemplate's TBook is written
      // from ShopData without being copied.
      decltype(auto) result = fn(request, req);
      return soap::WriteSoapResponse(ns, Request::kTypeName, Held(result));
    };
  }
};

void AnswerSoap(ShopContext& ctx, const SoapEndpoint& ep, const httplib::Request& req, httplib::Response& res) {
  soap::SoapEnvelope envelope;
  std::string errorMsg;
  // Checks run in order: an unparsable envelope gives 400, an unknown operation gives 400, an
  // injected fault gives 500, and only then does the handler run.
  if (!envelope.Parse(req.body, errorMsg)) {
    res.status = 400;
    res.set_content(soap::WriteSoapFault("not a SOAP 1.2 envelope: " + errorMsg, "soap:Sender"), soap::kSoap12ContentType);
    return;
  }
  const std::string op = envelope.Operation();
  auto it = ep.operations.find(op);
  if (it == ep.operations.end()) {
    res.status = 400;
    res.set_content(soap::WriteSoapFault("unknown operation " + op, "soap:Sender"), soap::kSoap12ContentType);
    return;
  }
  // Injected faults are checked only once the operation is known, so unknown names never reach the
  // fault rules.
  if (ctx.faults.TakeSoapFault(op)) {
    res.status = 500;
    res.set_content(soap::WriteSoapFault("fault injected for " + op), soap::kSoap12ContentType);
    return;
  }
  try {
    res.set_content(it->second(req.body, req), soap::kSoap12ContentType);
  } catch (const std::invalid_argument& e) {
    res.status = 400;
    res.set_content(soap::WriteSoapFault(e.what(), "soap:Sender"), soap::kSoap12ContentType);
  } catch (const std::exception& e) {
    res.status = 500;
    res.set_content(soap::WriteSoapFault(e.what()), soap::kSoap12ContentType);
  }
}

void Mount(Router& router, ShopContext& ctx, std::shared_ptr<SoapEndpoint> ep, const std::string& path) {
  // The service address in the description is the caller's own base URL plus this path, so clients
  // post back to the same host and port.
  router.Get(path, [&ctx, ep](const httplib::Request& req, httplib::Response& res) {
    // "?WSDL" (any case) or no query at all: the description.
    res.set_content(ep->wsdl.Build(ctx.BaseUrl(req) + req.path), "text/xml; charset=utf-8");
  });
  // The same endpoint object serves every path it is mounted on; the shared_ptr keeps it alive
  // inside the handlers.
  router.Post(path, [&ctx, ep](const httplib::Request& req, httplib::Response& res) { AnswerSoap(ctx, *ep, req, res); });
}

// ---- Helpers ----

std::string DecodeBase64(const std::string& text) {
  // Each alphabet character adds 6 bits, and whenever 8 or more are buffered the top byte is
  // emitted: "TWE=" gives 'M' after T and W, then 'a' after E, and '=' is skipped.
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    auto pos = kAlphabet.find(c);
    if (pos == std::string::npos) continue;  // line breaks, padding, a data: prefix's letters are rare
    // Only the low bits are read, so older bits shifting out of the 32-bit buffer do no harm.
    buffer = (buffer << 6) | static_cast<uint32_t>(pos);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

std::string BareLowerName(const std::string& path) {
  // "a/b/IMG_01.JPG" becomes "img_01.jpg".
  std::string name = albumist::NormalizeSeparators(path);
  auto slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  return albumist::ToLowerAscii(albumist::Trim(name));
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
  // Empty names are ignored; a linear search keeps names in the order first seen.
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Saves the designer's cover picture of a work; a cover that is not a picture is dropped.
std::string SaveCover(const ShopContext& ctx, int64_t workId, const std::string& wimg) {
  std::string bytes = DecodeBase64(wimg);
  std::string ext;
  // The JPEG signature starts FF D8 and the PNG signature has "PNG" at bytes 1 to 3; anything else
  // returns an empty name and writes no file.
  if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    ext = ".jpg";
  else if (bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0)
    ext = ".png";
  if (ext.empty()) return {};
  // For example "work_42.jpg" in the covers folder; the caller records the returned name with
  // SetCover.
  const std::string name = "work_" + std::to_string(workId) + ext;
  std::string errorMsg;  // no cover file means no cover; the work itself is kept
  return albumist::WriteFileAtomically(ctx.folders.covers + name, bytes, errorMsg) ? name : std::string();
}

// The reason why a work is not complete yet, or empty when every photo it names arrived.
std::string MissingPhotos(ShopContext& ctx, const WorkRecord& work) {
  const std::string user = std::to_string(work.userId);
  std::vector<std::string> missing;
  // Photos are looked up per user, under the names stored with the work.
  for (const auto& name : work.photoNames)
    if (!ctx.store.HasPhoto(user, name)) missing.push_back(name);
  if (missing.empty()) return {};
  std::string list;
  // At most five names are listed; with 7 missing, the text gives the count 7, five names and a
  // trailing suffix.
  for (size_t i = 0; i < missing.size() && i < 5; ++i) list += (i ? "、" : "") + missing[i];
  if (missing.size() > 5) list += " 等";
  return "还有 " + std::to_string(missing.size()) + " 张照片尚未上传：" + list;
}

// ---- Template service ----

struct NewWorkInput {
  const TBook* book;
  const std::string* wimg;
  const std::string* ticket;
};

// Returns -1 for an unknown ticket, -2 for a book with no pages, else the new work's id narrowed
// to int32; extra carries order fields such as the receiver.
int32_t StoreWork(ShopContext& ctx, const NewWorkInput& in, const std::string& state, WorkRecord extra = {}) {
  auto userId = ctx.store.UserOfTicket(*in.ticket);
  if (!userId) return -1;
  if (in.book->Pages.empty()) return -2;
  extra.userId = *userId;
  extra.kind = "book";
  // A book without a title gets a default title.
  extra.title = in.book->BookTitle.empty() ? "我的作品" : in.book->BookTitle;
  extra.bookType = in.book->BookType;
  extra.pageCount = static_cast<int>(in.book->Pages.size());
  extra.photoNames = PhotoNamesOf(*in.book);
  extra.payloadXml = WireToXml("Book", *in.book);
  extra.state = state;
  const int64_t id = ctx.store.AddWork(extra);
  // The cover is saved after AddWork because its file name needs the id; a cover that fails to
  // save leaves the work in place.
  if (!in.wimg->empty()) {
    const std::string cover = SaveCover(ctx, id, *in.wimg);
    if (!cover.empty()) ctx.store.SetCover(id, cover);
  }
  return static_cast<int32_t>(id);
}

// An empty result means success, anything else is the reason shown to the user; only "cart" works
// move to "uploaded", while "saved" and "ordered" keep their state.
std::string CompleteWork(ShopContext& ctx, int32_t wid, const std::string& ticket) {
  auto userId = ctx.store.UserOfTicket(ticket);
  if (!userId) return "登录已失效，请重新登录";
  auto work = ctx.store.WorkById(wid);
  // Another user's work is reported the same way as a work that does not exist.
  if (!work || work->userId != *userId) return "作品不存在";
  std::string reason = MissingPhotos(ctx, *work);
  if (!reason.empty()) return reason;
  if (work->state == "cart") ctx.store.SetWorkState(wid, "uploaded");
  return {};
}

std::shared_ptr<SoapEndpoint> TemplateService(ShopContext& ctx, const ShopData& data) {
  auto ep = std::make_shared<SoapEndpoint>(tmp::kService);
  ep->On<tmp::GetTemplateRequest, TBook>(
      [&data](const tmp::GetTemplateRequest& r, const httplib::Request&) -> const TBook& {
        // An unknown id throws invalid_argument, answered as a 400 fault.
        auto it = data.templates.find(r.tmpId);
        if (it == data.templates.end()) throw std::invalid_argument("模板 " + std::to_string(r.tmpId) + " 不存在");
        return *it->second;
      });
  ep->On<tmp::GetSupFontsRequest, TMObjectList<p_supFonts>>([&data](const auto&, const httplib::Request&) {
    TMObjectList<p_supFonts> list;
    for (const auto& f : data.fonts) {
      p_supFonts& w = list.Add();
      w.ID = f.id;
      w.FontName = f.name;
      // The same picture serves as both thumbnails.
      w.Thumb1 = f.thumb;
      w.Thumb2 = f.thumb;
      w.IsSysFont = f.sysFont;
      w.FontFilePath = f.filePath;
    }
    return list;
  });
  ep->On<tmp::CreateNewWorkRequest, int32_t>([&ctx](const tmp::CreateNewWorkRequest& r, const httplib::Request&) {
    return StoreWork(ctx, {&r.book, &r.wimg, &r.userTicket}, "saved");
  });
  ep->On<tmp::CreateNewWorkAndAddToCartRequest, int32_t>(
      [&ctx](const tmp::CreateNewWorkAndAddToCartRequest& r, const httplib::Request&) {
        return StoreWork(ctx, {&r.book, &r.wimg, &r.userTicket}, "cart");
      });
  ep->On<tmp::CreateNewWorkAndPostOrderRequest, int32_t>(
      [&ctx](const tmp::CreateNewWorkAndPostOrderRequest& r, const httplib::Request&) {
        // The ticket is checked before the receiver fields, so an unknown ticket gives -1, never
        // -2.
        if (!ctx.store.UserOfTicket(r.userTicket)) return -1;
        // A receiver and a phone number are both required; blank ones give -2.
        if (albumist::Trim(r.ReceivePeople).empty() || albumist::Trim(r.Phone).empty()) return -2;
        WorkRecord order;
        order.receiver = r.ReceivePeople;
        order.postCode = r.PostCode;
        order.phone = r.Phone;
        order.remark = r.Remark;
        return StoreWork(ctx, {&r.book, &r.wimg, &r.userTicket}, "ordered", order);
      });
  ep->On<tmp::WorkCompleteRequest, std::string>([&ctx](const tmp::WorkCompleteRequest& r, const httplib::Request&) {
    return CompleteWork(ctx, r.wid, r.userTicket);
  });
  ep->On<tmp::HttpUploadWorkCompleteRequest, std::string>(
      [&ctx](const tmp::HttpUploadWorkCompleteRequest& r, const httplib::Request&) {
        return CompleteWork(ctx, r.wid, r.userTicket);
      });
  ep->On<tmp::GetProductListRequest, TProductsInfo>([&ctx, &data](const auto&, const httplib::Request& req) {
    std::unique_ptr<TProductsInfo> info = CloneOf(data.catalogue);
    for (auto& p : info->listProduct)
      if (albumist::StartsWith(p.prodinfo_thumb, "/")) p.prodinfo_thumb = ctx.BaseUrl(req) + p.prodinfo_thumb;
    return info;
  });
  ep->On<tmp::GetClientConfigRequest, tmp::ClientConfig>([&ctx](const auto&, const httplib::Request& req) {
    tmp::ClientConfig config;
    config.Title.Set("拾光印记 · 演示店");
    config.IndexPicUrl.Set(ctx.BaseUrl(req) + "/images/index.jpg");
    return config;
  });
  return ep;
}

// ---- Account service ----

reg::ClientUser LoggedIn(ShopContext& ctx, const UserRecord& user, const httplib::Request& req) {
  reg::ClientUser u;
  u.UserId = static_cast<int32_t>(user.id);
  u.Active = true;
  u.Account.Set(user.email);
  u.NickName.Set(user.nickName.empty() ? user.email : user.nickName);
  // Each successful login issues a new ticket.
  u.SSOTicketValue.Set(ctx.store.IssueTicket(user.id));
  // Photos go to this server's upload endpoint.
  std::string host = ctx.HostOf(req);
  std::string port = "80";
  // "[::1]:9000" splits into "[::1]" and "9000"; in "[::1]" a ']' follows the last colon, so it
  // stays whole with port 80, as does a host with no colon.
  auto colon = host.rfind(':');
  if (colon != std::string::npos && host.find(']', colon) == std::string::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  u.FSAddress.Set(host);
  u.FSPort.Set(port);
  u.FSAccount.Set(user.uploadAccount);
  u.FSPass.Set(user.uploadPass);
  return u;
}

// A refused login: every value empty, above all the ticket.
reg::ClientUser Refused() { return {}; }

bool PasswordMatches(const UserRecord& user, const std::string& once, const std::string& password) {
  // The expected answer is the MD5 hex of the once followed by the stored password hash; the
  // client's value is trimmed and lowercased before comparing.
  return MD5Hex(once + user.passwordHash) == albumist::ToLowerAscii(albumist::Trim(password));
}

reg::ClientUser AuthWithOnce(ShopContext& ctx, const std::string& userName, const std::string& password,
                             const std::string& once, const httplib::Request& req) {
  auto user = ctx.store.UserByEmail(albumist::Trim(userName));
  // ConsumeOnce runs last, so a once is spent only after user and password matched; if it cannot
  // be consumed, the login is refused.
  if (!user || once.empty() || !PasswordMatches(*user, once, password) || !ctx.store.ConsumeOnce(once)) return Refused();
  return LoggedIn(ctx, *user, req);
}

std::shared_ptr<SoapEndpoint> AccountService(ShopContext& ctx) {
  auto ep = std::make_shared<SoapEndpoint>(reg::kService);
  ep->On<reg::AuthUserRequest, reg::ClientUser>([&ctx](const reg::AuthUserRequest& r, const httplib::Request& req) {
    // The once is not in the request: it is one of those this caller fetched lately.
    auto user = ctx.store.UserByEmail(albumist::Trim(r.userName));
    if (!user) return Refused();
    // Each once pending for the caller's address is tried; the first that matches goes through
    // AuthWithOnce, which consumes it.
    for (const auto& once : ctx.store.PendingOnces(req.remote_addr))
      if (PasswordMatches(*user, once, r.password)) return AuthWithOnce(ctx, r.userName, r.password, once, req);
    return Refused();
  });
  // AuthUser2 and AuthUser3 name the once themselves; the check is the same.
  ep->On<reg::AuthUser2Request, reg::ClientUser>([&ctx](const reg::AuthUser2Request& r, const httplib::Request& req) {
    return AuthWithOnce(ctx, r.userName, r.password, r.once, req);
  });
  ep->On<reg::AuthUser3Request, reg::ClientUser>([&ctx](const reg::AuthUser3Request& r, const httplib::Request& req) {
    return AuthWithOnce(ctx, r.userName, r.password, r.once, req);
  });
  ep->On<reg::GetOnceRequest, std::string>(
      [&ctx](const auto&, const httplib::Request& req) { return ctx.store.IssueOnce(req.remote_addr); });
  ep->On<reg::ClientUserRegRequest, std::string>([&ctx](const reg::ClientUserRegRequest& r, const httplib::Request&) {
    // The registration result text from OpenShopAccount is passed back unchanged.
    return OpenShopAccount(ctx.store, r.userName, r.password, r.QQ, r.nickname, r.scid);
  });
  return ep;
}

// ---- Printing service ----

std::shared_ptr<SoapEndpoint> PrintingService(ShopContext& ctx) {
  auto ep = std::make_shared<SoapEndpoint>(prt::kService);
  ep->On<prt::SavePrintingOrderRequest, std::string>([&ctx](const prt::SavePrintingOrderRequest& r, const httplib::Request&) {
    auto userId = ctx.store.UserOfTicket(r.userTicket);
    // Answers "-1" for an unknown ticket, "-2" for an empty order, else the new order's id as
    // text.
    if (!userId) return std::string("-1");
    if (r.pOrder.Printings.empty()) return std::string("-2");
    WorkRecord order;
    order.userId = *userId;
    order.kind = "prints";
    for (const auto& p : r.pOrder.Printings) {
      // Photos are kept once each, by bare lowercase file name.
      AddOnce(order.photoNames, BareLowerName(p.PhotoId));
      // A BuyNum below 1 counts as one print: BuyNum 0 and 3 give 4.
      order.printCount += std::max(1, p.BuyNum);
    }
    order.title = "照片冲印 " + std::to_string(order.printCount) + " 张";
    order.payloadXml = WireToXml("PrintingOrder", r.pOrder);
    order.state = "cart";
    return std::to_string(ctx.store.AddWork(order));
  });
  ep->On<prt::SavePrintingOrderCompleteRequest, std::string>(
      [&ctx](const prt::SavePrintingOrderCompleteRequest& r, const httplib::Request&) {
        auto userId = ctx.store.UserOfTicket(r.userTicket);
        if (!userId) return std::string("-1");
        // Keys may be separated by ';' or ','; "12;13, 14" completes works 12, 13 and 14, and
        // blank entries are skipped.
        std::string text = albumist::ReplaceAll(r.keys, ";", ",");
        bool any = false;
        for (const auto& key : albumist::Split(text, ',')) {
          if (albumist::Trim(key).empty()) continue;
          auto id = albumist::ParseInt32(key);
          // A key that is not a number stops with "-2"; works completed by earlier keys stay
          // completed.
          if (!id) return std::string("-2");
          std::string reason = CompleteWork(ctx, *id, r.userTicket);
          if (!reason.empty()) return reason;
          any = true;
        }
        // A list with no usable key gives "-2".
        return any ? std::string() : std::string("-2");
      });
  return ep;
}

}  // namespace

// Collects each photo's source with orientation markers stripped, reduced to its bare lowercase
// name and kept once, in page order; these are the names MissingPhotos later looks up.
std::vector<std::string> PhotoNamesOf(const TBook& book) {
  std::vector<std::string> names;
  for (const auto& page : book.Pages)
    for (const auto& photo : page.Photos)
      AddOnce(names, BareLowerName(StripOrientationMarkers(photo.PhotoSrc)));
  return names;
}

void RegisterServiceRoutes(Router& router, ShopContext& ctx, const ShopData& data) {
  auto tmpEp = TemplateService(ctx, data);
  // A single template endpoint object is mounted at every template service path.
  for (const char* path : kTemplateServicePaths) Mount(router, ctx, tmpEp, path);
  Mount(router, ctx, AccountService(ctx), kAccountServicePath);
  Mount(router, ctx, PrintingService(ctx), kPrintingServicePath);
}

}  // namespace albumist::shopd
