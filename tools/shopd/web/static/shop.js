// Small helpers of the shop's pages. The client's embedded browser offers window.external
// (GoToUrl, DiyDo, GoBack, pageComplete, sendClientStr); in a plain browser it is missing, and
// every call here simply does nothing then.
var Shop = (function () {
  function external(method) {
    try {
      var ext = window.external;
      if (ext && typeof ext[method] !== "undefined") return ext;
    } catch (e) { /* some browsers throw on window.external */ }
    return null;
  }
  function callExternal(method) {
    var ext = external(method);
    if (!ext) return false;
    try {
      ext[method].apply(ext, Array.prototype.slice.call(arguments, 1));
      return true;
    } catch (e) {
      return false;
    }
  }
  function getJson(url) {
    return fetch(url, { credentials: "same-origin", cache: "no-store" }).then(function (r) { return r.json(); });
  }
  function postForm(url, fields) {
    var body = new URLSearchParams();
    Object.keys(fields || {}).forEach(function (k) { body.append(k, fields[k]); });
    return fetch(url, { method: "POST", credentials: "same-origin", body: body })
      .then(function (r) { return r.json().then(function (j) { j.httpStatus = r.status; return j; }); });
  }
  function esc(text) {
    return String(text == null ? "" : text).replace(/[&<>"']/g, function (c) {
      return { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" }[c];
    });
  }
  function param(name) {
    var m = new RegExp("[?&]" + name + "=([^&]*)", "i").exec(location.search);
    return m ? decodeURIComponent(m[1]) : "";
  }
  function money(v) { return "¥" + Number(v || 0).toFixed(2); }
  function show(el, text, kind) {
    el.textContent = text;
    el.className = "message " + (kind || "error");
  }
  // The top bar: brand and the logged-in customer (from the tyticket cookie).
  function topbar(title) {
    var bar = document.createElement("div");
    bar.className = "topbar";
    bar.innerHTML = '<span class="brand">拾光印记 · ' + esc(title) + '</span><span class="who" id="who"></span>';
    document.body.insertBefore(bar, document.body.firstChild);
    return getJson("/api/me").then(function (me) {
      var who = document.getElementById("who");
      if (me.loggedIn) {
        who.innerHTML = "您好，" + esc(me.nickName || me.email) + '<a href="#" id="logout">退出</a>';
        document.getElementById("logout").onclick = function () {
          postForm("/api/logout").then(function () { location.reload(); });
          return false;
        };
      } else {
        who.innerHTML = '您还没有登录 <a href="/clientpage/Login.aspx?back=' + encodeURIComponent(location.pathname + location.search) +
          '">登录</a><a href="/clientpage/Register.aspx">免费注册</a>';
      }
      return me;
    }).catch(function () { return { loggedIn: false }; });
  }
  return { external: external, callExternal: callExternal, getJson: getJson, postForm: postForm, esc: esc,
           param: param, money: money, show: show, topbar: topbar };
})();
