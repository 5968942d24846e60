#include "webpages.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "accounts.h"
#include "app/safenames.h"
#include "app/textutils.h"
#include "httpfiles.h"
#include "sampleart.h"
#include "services/xsdvalues.h"

namespace shopd {

namespace {

// ---- A few lines of JSON ----

std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\u003c"; break;  // never closes a script block
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string jsonNumber(double v) { return albumist::soap::FormatXsdDouble(v); }

class JsonObject {
 public:
  JsonObject& text(const std::string& key, const std::string& value) { return raw(key, jsonText(value)); }
  JsonObject& number(const std::string& key, double value) { return raw(key, jsonNumber(value)); }
  JsonObject& boolean(const std::string& key, bool value) { return raw(key, value ? "true" : "false"); }
  JsonObject& raw(const std::string& key, const std::string& json) {
    body_ += (body_.empty() ? "" : ",") + jsonText(key) + ":" + json;
    return *this;
  }
  std::string str() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};

std::string jsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

void sendJson(httplib::Response& res, const std::string& json, int status = 200) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(json, "application/json; charset=utf-8");
}

// ---- Pages ----

struct PageRoute {
  const char* path;
  const char* file;
};

constexpr PageRoute kPages[] = {
    {"/", "index.html"},
    {"/ClientPage/index.aspx", "index.html"},
    {"/clientpage/category.aspx", "category.html"},
    {"/clientpage/FlashView.aspx", "flashview.html"},
    {"/clientpage/materials.aspx", "materials.html"},
    {"/ClientPage/Cart.aspx", "cart.html"},
    {"/ClientPage/AddToCart.aspx", "cart.html"},
    {"/ClientPage/MyOrder.aspx", "orders.html"},
    {"/ClientPage/MyAccountDetail.aspx", "account.html"},
    {"/ClientPage/ChangePsw.aspx", "changepsw.html"},
    {"/ClientPage/NoticList.aspx", "notices.html"},
    {"/HelpCenter.aspx", "help.html"},
    {"/clientpage/Register.aspx", "register.html"},
    {"/clientpage/ForgetPassword.aspx", "forgetpassword.html"},
    {"/clientpage/Login.aspx", "login.html"},
};

// ---- JSON views of the catalogue ----

std::string productJson(const ShopContext& ctx, const httplib::Request& req, const ProductModel& p,
                        const ShopData& data) {
  std::string sizeName, themeName;
  for (const auto& s : data.catalogue.liPicSize)
    if (s.pp_id == p.prod_sizeid) sizeName = s.pp_sizename;
  for (const auto& t : data.catalogue.listTheme)
    if (t.ptheme_id == p.ptheme_id) themeName = t.ptheme_themename;
  std::string thumb = p.prodinfo_thumb;
  if (albumist::StartsWith(thumb, "/")) thumb = ctx.baseUrl(req) + thumb;
  return JsonObject()
      .number("id", p.prod_id)
      .number("type", p.prodinfo_ptid)
      .text("typeName", p.pt_typename)
      .text("name", p.prodinfo_name)
      .text("thumb", thumb)
      .number("price", p.prod_price)
      .number("marketPrice", p.prod_market_price)
      .number("pagePrice", p.prod_page_price)
      .number("sizeId", p.prod_sizeid)
      .text("size", sizeName)
      .number("themeId", p.ptheme_id)
      .text("theme", themeName)
      .number("pages", p.prodinfo_pagenum)
      .number("minPages", p.prodinfo_minpagenum)
      .number("maxPages", p.prodinfo_maxpagenum)
      .number("minPhotos", p.prodinfo_minphotos)
      .number("maxPhotos", p.prodinfo_maxphotos)
      .text("strParm", p.strParm)
      .str();
}

std::string catalogueJson(const ShopContext& ctx, const httplib::Request& req, const ShopData& data) {
  std::vector<std::string> types, custom, products;
  for (const auto& t : data.catalogue.listPType)
    types.push_back(JsonObject().number("id", t.pt_id).text("name", t.pt_typename).str());
  for (const auto& c : data.catalogue.listCType) {
    if (!c.pct_enable || !c.pct_client) continue;
    std::vector<std::string> members;
    for (const auto& m : data.catalogue.listCProd)
      if (m.pcp_pct_id == c.pct_id && m.pcp_enable) members.push_back(std::to_string(m.pcp_prodinfo_id));
    custom.push_back(JsonObject()
                         .number("id", c.pct_id)
                         .number("type", c.pct_ptid)
                         .text("name", c.pct_typename)
                         .raw("products", jsonArray(members))
                         .str());
  }
  for (const auto& p : data.catalogue.listProduct) products.push_back(productJson(ctx, req, p, data));
  return JsonObject()
      .raw("types", jsonArray(types))
      .raw("customTypes", jsonArray(custom))
      .raw("products", jsonArray(products))
      .str();
}

std::string resourceUrl(const ShopContext& ctx, const httplib::Request& req, const std::string& key, const char* scale) {
  return ctx.baseUrl(req) + "/getImg.ashx?key=" + key + "&s=" + scale;
}

std::string productDetailJson(const ShopContext& ctx, const httplib::Request& req, const ShopData& data, int id) {
  const auto* p = data.product(id);
  if (!p) return {};
  std::vector<std::string> pages;
  for (const auto& item : albumist::Split(p->strParm, ',')) {
    if (!albumist::StartsWith(albumist::Trim(item), "t=")) continue;
    auto t = albumist::ParseInt32(albumist::Trim(item).substr(2));
    auto it = t ? data.templates.find(*t) : data.templates.end();
    if (it == data.templates.end()) continue;
    for (const auto& page : it->second->Pages)
      if (!page.BackgroundImage.empty())
        pages.push_back(JsonObject()
                            .text("title", page.PageTitle)
                            .text("picture", resourceUrl(ctx, req, page.BackgroundImage, "600,300"))
                            .number("photos", static_cast<double>(page.Photos.size()))
                            .str());
  }
  return JsonObject().raw("product", productJson(ctx, req, *p, data)).raw("pages", jsonArray(pages)).str();
}

std::string materialsJson(const ShopContext& ctx, const httplib::Request& req) {
  std::vector<std::string> kinds, items;
  for (ArtKind k : {ArtKind::Background, ArtKind::Stamp, ArtKind::Frame, ArtKind::Mask})
    kinds.push_back(JsonObject().number("type", static_cast<int>(k)).text("name", ArtKindTitle(k)).str());
  for (const auto& art : SampleArtworks())
    items.push_back(JsonObject()
                        .text("key", art.key)
                        .number("type", static_cast<int>(art.kind))
                        .text("title", art.title)
                        .text("thumb", resourceUrl(ctx, req, art.key, "100,100"))
                        .str());
  return JsonObject().raw("kinds", jsonArray(kinds)).raw("items", jsonArray(items)).str();
}

// ---- JSON views of the customer's state ----

std::optional<UserRecord> currentUser(ShopContext& ctx, const httplib::Request& req) {
  auto id = ctx.store.userOfTicket(TicketCookie(req));
  return id ? ctx.store.userById(*id) : std::nullopt;
}

const char* stateName(const std::string& state) {
  if (state == "cart") return "待上传照片";
  if (state == "uploaded") return "照片已上传，待结算";
  if (state == "ordered") return "已下单，制作中";
  if (state == "saved") return "已保存";
  return "未知";
}

std::string worksJson(ShopContext& ctx, const UserRecord& user, const std::vector<std::string>& states,
                      const ShopData& data) {
  std::vector<std::string> items;
  for (const auto& w : ctx.store.worksOfUser(user.id)) {
    if (std::find(states.begin(), states.end(), w.state) == states.end()) continue;
    std::string typeName = w.kind == "prints" ? "照片冲印" : "作品";
    for (const auto& t : data.catalogue.listPType)
      if (w.kind == "book" && t.pt_id == w.bookType) typeName = t.pt_typename;
    const std::string user = std::to_string(w.userId);
    int arrived = 0;
    for (const auto& name : w.photoNames) arrived += ctx.store.hasPhoto(user, name) ? 1 : 0;
    items.push_back(JsonObject()
                        .number("id", static_cast<double>(w.id))
                        .text("kind", w.kind)
                        .text("typeName", typeName)
                        .text("title", w.title)
                        .number("pages", w.pageCount)
                        .number("prints", w.printCount)
                        .number("photos", static_cast<double>(w.photoNames.size()))
                        .number("photosArrived", arrived)
                        .text("state", w.state)
                        .text("stateName", stateName(w.state))
                        .text("created", w.created)
                        .text("completed", w.completed)
                        .text("cover", w.coverFile.empty() ? "" : "/covers/" + w.coverFile)
                        .text("receiver", w.receiver)
                        .str());
  }
  return jsonArray(items);
}

std::string meJson(ShopContext& ctx, const std::optional<UserRecord>& user) {
  if (!user) return JsonObject().boolean("loggedIn", false).str();
  int cart = 0, orders = 0;
  for (const auto& w : ctx.store.worksOfUser(user->id)) {
    if (w.state == "cart" || w.state == "uploaded") ++cart;
    if (w.state == "ordered") ++orders;
  }
  return JsonObject()
      .boolean("loggedIn", true)
      .number("id", static_cast<double>(user->id))
      .text("email", user->email)
      .text("nickName", user->nickName)
      .text("qq", user->qq)
      .text("created", user->created)
      .number("cartCount", cart)
      .number("orderCount", orders)
      .number("photoCount", static_cast<double>(ctx.store.photosOfUser(std::to_string(user->id)).size()))
      .str();
}

std::string fieldOf(const httplib::Request& req, const char* name) { return req.get_param_value(name); }

void setTicketCookie(httplib::Response& res, const std::string& ticket) {
  res.set_header("Set-Cookie", "tyticket=" + ticket + "; Path=/; HttpOnly; SameSite=Lax");
}

}  // namespace

void RegisterPageRoutes(Router& router, ShopContext& ctx, const ShopData& data) {
  for (const auto& page : kPages) {
    const std::string file = page.file;
    router.get(page.path, [&ctx, file](const auto&, auto& res) {
      SendFile(res, ctx.folders.web + file);
      res.set_header("Cache-Control", "no-cache");
    });
  }
  router.getPrefix("/static/", [&ctx](const auto& req, auto& res) {
    auto path = albumist::JoinInside(ctx.folders.web + "static", PathRest(req, "/static/"));
    if (!path) return SendNotFound(res);
    SendFile(res, *path);
  });
  router.getPrefix("/covers/", [&ctx](const auto& req, auto& res) {
    // A cover is shown only to the owner of its work.
    const std::string name = PathRest(req, "/covers/");
    auto user = currentUser(ctx, req);
    auto id = albumist::ParseInt64(albumist::ReplaceAll(albumist::ReplaceAll(albumist::ReplaceAll(name, "work_", ""), ".jpg", ""), ".png", ""));
    auto work = id ? ctx.store.workById(*id) : std::nullopt;
    if (!user || !work || work->userId != user->id || work->coverFile != name || !albumist::IsSafeFileName(name))
      return SendNotFound(res);
    SendFile(res, ctx.folders.covers + name);
  });

  router.get("/api/catalogue", [&ctx, &data](const auto& req, auto& res) { sendJson(res, catalogueJson(ctx, req, data)); });
  router.get("/api/product", [&ctx, &data](const auto& req, auto& res) {
    auto id = albumist::ParseInt32(fieldOf(req, "id"));
    std::string json = id ? productDetailJson(ctx, req, data, *id) : std::string();
    if (json.empty()) return sendJson(res, JsonObject().text("error", "没有找到该产品").str(), 404);
    sendJson(res, json);
  });
  router.get("/api/materials", [&ctx](const auto& req, auto& res) { sendJson(res, materialsJson(ctx, req)); });
  router.get("/api/me", [&ctx](const auto& req, auto& res) { sendJson(res, meJson(ctx, currentUser(ctx, req))); });
  router.get("/api/cart", [&ctx, &data](const auto& req, auto& res) {
    auto user = currentUser(ctx, req);
    if (!user) return sendJson(res, JsonObject().boolean("loggedIn", false).str());
    sendJson(res, JsonObject().boolean("loggedIn", true).raw("items", worksJson(ctx, *user, {"cart", "uploaded"}, data)).str());
  });
  router.get("/api/orders", [&ctx, &data](const auto& req, auto& res) {
    auto user = currentUser(ctx, req);
    if (!user) return sendJson(res, JsonObject().boolean("loggedIn", false).str());
    sendJson(res, JsonObject().boolean("loggedIn", true).raw("items", worksJson(ctx, *user, {"ordered"}, data)).str());
  });
  router.post("/api/cart/checkout", [&ctx](const auto& req, auto& res) {
    auto user = currentUser(ctx, req);
    if (!user) return sendJson(res, JsonObject().text("error", "请先登录").str(), 403);
    int placed = 0;
    for (const auto& w : ctx.store.worksOfUser(user->id, "uploaded")) placed += ctx.store.setWorkState(w.id, "ordered") ? 1 : 0;
    if (placed == 0) return sendJson(res, JsonObject().text("error", "购物车中没有照片已上传完成的作品").str(), 400);
    sendJson(res, JsonObject().number("placed", placed).str());
  });
  router.post("/api/cart/remove", [&ctx](const auto& req, auto& res) {
    auto user = currentUser(ctx, req);
    auto id = albumist::ParseInt64(fieldOf(req, "id"));
    if (!user || !id || !ctx.store.removeFromCart(*id, user->id))
      return sendJson(res, JsonObject().text("error", "无法移除该作品").str(), 400);
    sendJson(res, JsonObject().boolean("ok", true).str());
  });
  router.post("/api/login", [&ctx](const auto& req, auto& res) {
    auto user = ctx.store.userByEmail(albumist::Trim(fieldOf(req, "email")));
    if (!user || user->passwordHash != PasswordHash(user->email, fieldOf(req, "password")))
      return sendJson(res, JsonObject().text("error", "用户名或密码不正确").str(), 403);
    setTicketCookie(res, ctx.store.issueTicket(user->id));
    sendJson(res, JsonObject().boolean("ok", true).str());
  });
  router.post("/api/logout", [](const auto&, auto& res) {
    res.set_header("Set-Cookie", "tyticket=; Path=/; Max-Age=0");
    sendJson(res, JsonObject().boolean("ok", true).str());
  });
  router.post("/api/password", [&ctx](const auto& req, auto& res) {
    auto user = currentUser(ctx, req);
    if (!user) return sendJson(res, JsonObject().text("error", "请先登录").str(), 403);
    const std::string oldPassword = fieldOf(req, "old"), newPassword = fieldOf(req, "new");
    if (user->passwordHash != PasswordHash(user->email, oldPassword))
      return sendJson(res, JsonObject().text("error", "原密码不正确").str(), 400);
    if (newPassword.size() < 6) return sendJson(res, JsonObject().text("error", "新密码至少需要6位").str(), 400);
    ctx.store.setPasswordHash(user->id, PasswordHash(user->email, newPassword));
    sendJson(res, JsonObject().boolean("ok", true).str());
  });
  router.post("/api/register", [&ctx](const auto& req, auto& res) {
    const std::string reason = OpenShopAccount(ctx.store, fieldOf(req, "email"), fieldOf(req, "password"),
                                                fieldOf(req, "qq"), fieldOf(req, "nickname"), 0);
    if (reason == "success") return sendJson(res, JsonObject().boolean("ok", true).str());
    sendJson(res, JsonObject().text("error", reason).str(), 400);
  });
}

}  // namespace shopd
