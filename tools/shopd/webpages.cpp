/*
 * Serves the shop's web pages, static files, work covers and a small JSON API for the browser
 * front end. Page routes map fixed paths to files in the web folder. JSON is assembled by hand
 * with JsonObject and JsonArray, whose values must already be JSON text. API calls about the
 * customer find them through the ticket cookie via CurrentUser. Catalogue data comes from
 * ShopData, and accounts, works and photos come from the store. The login route sets the cookie
 * that later calls read.
 */
#include "webpages.h"

#include <algorithm>
#include <optional>

#include "accounts.h"
#include "foundation/numbertext.h"
#include "foundation/safenames.h"
#include "foundation/scriptliteral.h"
#include "foundation/textutils.h"
#include "httpfiles.h"
#include "sampleart.h"
#include "services/xsdvalues.h"

namespace albumist::shopd {

namespace {

// ---- A few lines of JSON ----

// A script string literal is also a JSON string.
std::string JsonText(const std::string& text) { return ScriptStringLiteral(text); }

// Numbers are written in the form FormatXsdDouble gives.
std::string JsonNumber(double v) { return albumist::soap::FormatXsdDouble(v); }

// Builds an object one member at a time, adding a comma before each member after the first. Keys
// are escaped as string literals, while Raw inserts its value unchanged, so it must be given
// ready-formed JSON. Duplicate keys are not checked.
class JsonObject {
 public:
  JsonObject& Text(const std::string& key, const std::string& value) { return Raw(key, JsonText(value)); }
  JsonObject& Number(const std::string& key, double value) { return Raw(key, JsonNumber(value)); }
  JsonObject& Boolean(const std::string& key, bool value) { return Raw(key, value ? "true" : "false"); }
  JsonObject& Raw(const std::string& key, const std::string& json) {
    body += (body.empty() ? "" : ",") + JsonText(key) + ":" + json;
    return *this;
  }
  // For example, Text("a","x").Boolean("b",true) gives {"a":"x","b":true}.
  std::string Str() const { return "{" + body + "}"; }

 private:
  std::string body;
};

// Joins the items unchanged; an empty list gives [].
std::string JsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

void SendJson(httplib::Response& res, const std::string& json, int status = 200) {
  res.status = status;
  // no-store makes the browser refetch customer state on every request instead of showing a cached
  // copy.
  res.set_header("Cache-Control", "no-store");
  res.set_content(json, "application/json; charset=utf-8");
}

// ---- Pages ----

struct PageRoute {
  const char* path;
  const char* file;
};

// Several paths share one file, such as the two index paths and the two cart paths.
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

std::string ProductJson(const ShopContext& ctx, const httplib::Request& req, const ProductModel& p,
                        const ShopData& data) {
  // A name stays empty when no size or theme id matches, and the last match wins when several do.
  std::string sizeName, themeName;
  for (const auto& s : data.catalogue.liPicSize)
    if (s.pp_id == p.prod_sizeid) sizeName = s.pp_sizename;
  for (const auto& t : data.catalogue.listTheme)
    if (t.ptheme_id == p.ptheme_id) themeName = t.ptheme_themename;
  std::string thumb = p.prodinfo_thumb;
  // A thumbnail path starting with "/" is made absolute with the request's base URL; other values
  // pass through unchanged.
  if (albumist::StartsWith(thumb, "/")) thumb = ctx.BaseUrl(req) + thumb;
  return JsonObject()
      .Number("id", p.prod_id)
      .Number("type", p.prodinfo_ptid)
      .Text("typeName", p.pt_typename)
      .Text("name", p.prodinfo_name)
      .Text("thumb", thumb)
      .Number("price", p.prod_price)
      .Number("marketPrice", p.prod_market_price)
      .Number("pagePrice", p.prod_page_price)
      .Number("sizeId", p.prod_sizeid)
      .Text("size", sizeName)
      .Number("themeId", p.ptheme_id)
      .Text("theme", themeName)
      .Number("pages", p.prodinfo_pagenum)
      .Number("minPages", p.prodinfo_minpagenum)
      .Number("maxPages", p.prodinfo_maxpagenum)
      .Number("minPhotos", p.prodinfo_minphotos)
      .Number("maxPhotos", p.prodinfo_maxphotos)
      .Text("strParm", p.strParm)
      .Str();
}

std::string CatalogueJson(const ShopContext& ctx, const httplib::Request& req, const ShopData& data) {
  std::vector<std::string> types, custom, products;
  for (const auto& t : data.catalogue.listPType)
    types.push_back(JsonObject().Number("id", t.pt_id).Text("name", t.pt_typename).Str());
  for (const auto& c : data.catalogue.listCType) {
    // Only custom types that are both enabled and marked for the client are listed, each with the
    // ids of its enabled member products.
    if (!c.pct_enable || !c.pct_client) continue;
    std::vector<std::string> members;
    for (const auto& m : data.catalogue.listCProd)
      if (m.pcp_pct_id == c.pct_id && m.pcp_enable) members.push_back(std::to_string(m.pcp_prodinfo_id));
    custom.push_back(JsonObject()
                         .Number("id", c.pct_id)
                         .Number("type", c.pct_ptid)
                         .Text("name", c.pct_typename)
                         .Raw("products", JsonArray(members))
                         .Str());
  }
  for (const auto& p : data.catalogue.listProduct) products.push_back(ProductJson(ctx, req, p, data));
  return JsonObject()
      .Raw("types", JsonArray(types))
      .Raw("customTypes", JsonArray(custom))
      .Raw("products", JsonArray(products))
      .Str();
}

std::string ResourceUrl(const ShopContext& ctx, const httplib::Request& req, const std::string& key, const char* scale) {
  return ctx.BaseUrl(req) + "/getImg.ashx?key=" + key + "&s=" + scale;
}

// Returns empty text for an unknown product id, which the route turns into 404. Template ids come
// from strParm items of the form t=<number>, so "a=1, t=7" names template 7. Items that do not
// parse or name no loaded template are skipped, and only pages with a background image are listed.
std::string ProductDetailJson(const ShopContext& ctx, const httplib::Request& req, const ShopData& data, int id) {
  const auto* p = data.Product(id);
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
                            .Text("title", page.PageTitle)
                            .Text("picture", ResourceUrl(ctx, req, page.BackgroundImage, "600,300"))
                            .Number("photos", static_cast<double>(page.Photos.size()))
                            .Str());
  }
  return JsonObject().Raw("product", ProductJson(ctx, req, *p, data)).Raw("pages", JsonArray(pages)).Str();
}

std::string MaterialsJson(const ShopContext& ctx, const httplib::Request& req) {
  std::vector<std::string> kinds, items;
  for (ArtKind k : {ArtKind::Background, ArtKind::Stamp, ArtKind::Frame, ArtKind::Mask})
    kinds.push_back(JsonObject().Number("type", static_cast<int>(k)).Text("name", ArtKindTitle(k)).Str());
  for (const auto& art : SampleArtworks())
    items.push_back(JsonObject()
                        .Text("key", art.key)
                        .Number("type", static_cast<int>(art.kind))
                        .Text("title", art.title)
                        .Text("thumb", ResourceUrl(ctx, req, art.key, "100,100"))
                        .Str());
  return JsonObject().Raw("kinds", JsonArray(kinds)).Raw("items", JsonArray(items)).Str();
}

// ---- JSON views of the customer's state ----

std::optional<UserRecord> CurrentUser(ShopContext& ctx, const httplib::Request& req) {
  // A missing or unknown ticket, or a ticket whose user no longer exists, gives nullopt.
  auto id = ctx.store.UserOfTicket(TicketCookie(req));
  return id ? ctx.store.UserById(*id) : std::nullopt;
}

// Gives a display text for each of the four known work states and a fallback text for any other
// state.
const char* StateName(const std::string& state) {
  if (state == "cart") return "待上传照片";
  if (state == "uploaded") return "照片已上传，待结算";
  if (state == "ordered") return "已下单，制作中";
  if (state == "saved") return "已保存";
  return "未知";
}

std::string WorksJson(ShopContext& ctx, const UserRecord& user, const std::vector<std::string>& states,
                      const ShopData& data) {
  std::vector<std::string> items;
  // Loads all of the user's works and filters by state here, so one query serves both the cart and
  // the orders views.
  for (const auto& w : ctx.store.WorksOfUser(user.id)) {
    if (std::find(states.begin(), states.end(), w.state) == states.end()) continue;
    std::string typeName = w.kind == "prints" ? "照片冲印" : "作品";
    // A book takes its type name from the product type matching bookType; prints keep their fixed
    // text.
    for (const auto& t : data.catalogue.listPType)
      if (w.kind == "book" && t.pt_id == w.bookType) typeName = t.pt_typename;
    const std::string user = std::to_string(w.userId);
    int arrived = 0;
    // Counts the work's photo names already received under any store pattern, using one store
    // lookup per name. The store keys photos by the decimal user id.
    for (const auto& name : w.photoNames) arrived += ctx.store.HasPhoto(user, name) ? 1 : 0;
    items.push_back(JsonObject()
                        .Number("id", static_cast<double>(w.id))
                        .Text("kind", w.kind)
                        .Text("typeName", typeName)
                        .Text("title", w.title)
                        .Number("pages", w.pageCount)
                        .Number("prints", w.printCount)
                        .Number("photos", static_cast<double>(w.photoNames.size()))
                        .Number("photosArrived", arrived)
                        .Text("state", w.state)
                        .Text("stateName", StateName(w.state))
                        .Text("created", w.created)
                        .Text("completed", w.completed)
                        .Text("cover", w.coverFile.empty() ? "" : "/covers/" + w.coverFile)
                        .Text("receiver", w.receiver)
                        .Str());
  }
  return JsonArray(items);
}

std::string MeJson(ShopContext& ctx, const std::optional<UserRecord>& user) {
  if (!user) return JsonObject().Boolean("loggedIn", false).Str();
  int cart = 0, orders = 0;
  // 'cart' and 'uploaded' works count as cart items and 'ordered' works as orders; 'saved' works
  // count in neither.
  for (const auto& w : ctx.store.WorksOfUser(user->id)) {
    if (w.state == "cart" || w.state == "uploaded") ++cart;
    if (w.state == "ordered") ++orders;
  }
  return JsonObject()
      .Boolean("loggedIn", true)
      .Number("id", static_cast<double>(user->id))
      .Text("email", user->email)
      .Text("nickName", user->nickName)
      .Text("qq", user->qq)
      .Text("created", user->created)
      .Number("cartCount", cart)
      .Number("orderCount", orders)
      .Number("photoCount", static_cast<double>(ctx.store.PhotosOfUser(std::to_string(user->id)).size()))
      .Str();
}

std::string FieldOf(const httplib::Request& req, const char* name) { return req.get_param_value(name); }

void SetTicketCookie(httplib::Response& res, const std::string& ticket) {
  // HttpOnly hides the ticket from page scripts, and SameSite=Lax withholds it from most
  // cross-site requests.
  res.set_header("Set-Cookie", "tyticket=" + ticket + "; Path=/; HttpOnly; SameSite=Lax");
}

}  // namespace

void RegisterPageRoutes(Router& router, ShopContext& ctx, const ShopData& data) {
  for (const auto& page : kPages) {
    const std::string file = page.file;
    // Each handler captures its own copy of the file name. ctx is captured by reference and must
    // outlive the router.
    router.Get(page.path, [&ctx, file](const auto&, auto& res) {
      SendFile(res, ctx.folders.web + file);
      res.set_header("Cache-Control", "no-cache");
    });
  }
  router.GetPrefix("/static/", [&ctx](const auto& req, auto& res) {
    auto path = albumist::JoinInside(ctx.folders.web + "static", PathRest(req, "/static/"));
    // When JoinInside yields no path, the answer is 404.
    if (!path) return SendNotFound(res);
    SendFile(res, *path);
  });
  router.GetPrefix("/covers/", [&ctx](const auto& req, auto& res) {
    // A cover is shown only to the owner of its work.
    const std::string name = PathRest(req, "/covers/");
    auto user = CurrentUser(ctx, req);
    // The work id is read from the cover name by deleting "work_", ".jpg" and ".png", so
    // "work_1003.jpg" gives 1003.
    auto id = albumist::ParseInt64(albumist::ReplaceAll(albumist::ReplaceAll(albumist::ReplaceAll(name, "work_", ""), ".jpg", ""), ".png", ""));
    auto work = id ? ctx.store.WorkById(*id) : std::nullopt;
    // Every failed check gives the same 404. The name must also equal the stored cover name and
    // pass IsSafeFileName before it is joined to the covers folder.
    if (!user || !work || work->userId != user->id || work->coverFile != name || !albumist::IsSafeFileName(name))
      return SendNotFound(res);
    SendFile(res, ctx.folders.covers + name);
  });

  router.Get("/api/catalogue", [&ctx, &data](const auto& req, auto& res) { SendJson(res, CatalogueJson(ctx, req, data)); });
  router.Get("/api/product", [&ctx, &data](const auto& req, auto& res) {
    auto id = albumist::ParseInt32(FieldOf(req, "id"));
    std::string json = id ? ProductDetailJson(ctx, req, data, *id) : std::string();
    if (json.empty()) return SendJson(res, JsonObject().Text("error", "没有找到该产品").Str(), 404);
    SendJson(res, json);
  });
  router.Get("/api/materials", [&ctx](const auto& req, auto& res) { SendJson(res, MaterialsJson(ctx, req)); });
  router.Get("/api/me", [&ctx](const auto& req, auto& res) { SendJson(res, MeJson(ctx, CurrentUser(ctx, req))); });
  router.Get("/api/cart", [&ctx, &data](const auto& req, auto& res) {
    auto user = CurrentUser(ctx, req);
    if (!user) return SendJson(res, JsonObject().Boolean("loggedIn", false).Str());
    SendJson(res, JsonObject().Boolean("loggedIn", true).Raw("items", WorksJson(ctx, *user, {"cart", "uploaded"}, data)).Str());
  });
  router.Get("/api/orders", [&ctx, &data](const auto& req, auto& res) {
    auto user = CurrentUser(ctx, req);
    if (!user) return SendJson(res, JsonObject().Boolean("loggedIn", false).Str());
    SendJson(res, JsonObject().Boolean("loggedIn", true).Raw("items", WorksJson(ctx, *user, {"ordered"}, data)).Str());
  });
  router.Post("/api/cart/checkout", [&ctx](const auto& req, auto& res) {
    auto user = CurrentUser(ctx, req);
    if (!user) return SendJson(res, JsonObject().Text("error", "请先登录").Str(), 403);
    int placed = 0;
    // Only 'uploaded' works are ordered, and 'cart' works still waiting for photos stay put.
    // placed counts the updates that matched a row.
    for (const auto& w : ctx.store.WorksOfUser(user->id, "uploaded")) placed += ctx.store.SetWorkState(w.id, "ordered") ? 1 : 0;
    if (placed == 0) return SendJson(res, JsonObject().Text("error", "购物车中没有照片已上传完成的作品").Str(), 400);
    SendJson(res, JsonObject().Number("placed", placed).Str());
  });
  router.Post("/api/cart/remove", [&ctx](const auto& req, auto& res) {
    auto user = CurrentUser(ctx, req);
    auto id = albumist::ParseInt64(FieldOf(req, "id"));
    if (!user || !id || !ctx.store.RemoveFromCart(*id, user->id))
      return SendJson(res, JsonObject().Text("error", "无法移除该作品").Str(), 400);
    SendJson(res, JsonObject().Boolean("ok", true).Str());
  });
  router.Post("/api/login", [&ctx](const auto& req, auto& res) {
    // The e-mail is trimmed and looked up ignoring ASCII case. The hash uses the stored e-mail, so
    // the case the customer typed does not matter. An unknown e-mail and a wrong password get the
    // same answer.
    auto user = ctx.store.UserByEmail(albumist::Trim(FieldOf(req, "email")));
    if (!user || user->passwordHash != PasswordHash(user->email, FieldOf(req, "password")))
      return SendJson(res, JsonObject().Text("error", "用户名或密码不正确").Str(), 403);
    SetTicketCookie(res, ctx.store.IssueTicket(user->id));
    SendJson(res, JsonObject().Boolean("ok", true).Str());
  });
  router.Post("/api/logout", [](const auto&, auto& res) {
    // Clears the cookie by setting it empty with Max-Age=0.
    res.set_header("Set-Cookie", "tyticket=; Path=/; Max-Age=0");
    SendJson(res, JsonObject().Boolean("ok", true).Str());
  });
  router.Post("/api/password", [&ctx](const auto& req, auto& res) {
    auto user = CurrentUser(ctx, req);
    if (!user) return SendJson(res, JsonObject().Text("error", "请先登录").Str(), 403);
    const std::string oldPassword = FieldOf(req, "old"), newPassword = FieldOf(req, "new");
    // The old password is checked before the new one's length.
    if (user->passwordHash != PasswordHash(user->email, oldPassword))
      return SendJson(res, JsonObject().Text("error", "原密码不正确").Str(), 400);
    // size() counts bytes, so a multi-byte character counts more than once toward the six.
    if (newPassword.size() < 6) return SendJson(res, JsonObject().Text("error", "新密码至少需要6位").Str(), 400);
    ctx.store.SetPasswordHash(user->id, PasswordHash(user->email, newPassword));
    SendJson(res, JsonObject().Boolean("ok", true).Str());
  });
  router.Post("/api/register", [&ctx](const auto& req, auto& res) {
    const std::string reason = OpenShopAccount(ctx.store, FieldOf(req, "email"), FieldOf(req, "password"),
                                                FieldOf(req, "qq"), FieldOf(req, "nickname"), 0);
    // OpenShopAccount returns the text "success", or else a reason that is sent back as the error.
    if (reason == "success") return SendJson(res, JsonObject().Boolean("ok", true).Str());
    SendJson(res, JsonObject().Text("error", reason).Str(), 400);
  });
}

}  // namespace albumist::shopd
