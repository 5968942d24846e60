// What the page tells the customer: a status line, a notice over the page for a while, the busy
// veil while the work opens or is packed for the host, and the question before printing photos
// that are too coarse.
const byId = function (id) { return document.getElementById(id); };
const NOTICE_MS = 3500;

let noticeTimer = null;

export function setStatus(text) { byId("status").textContent = text || ""; }

// A message the customer should not miss (a limit reached): shown over the page a while.
export function notify(text) {
  setStatus(text);
  const notice = byId("notice");
  notice.textContent = text;
  notice.hidden = false;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(function () { notice.hidden = true; }, NOTICE_MS);
}

export function noticeShown() { return byId("notice").hidden ? "" : byId("notice").textContent; }

export function setBusy(text) {
  byId("busy").hidden = !text;
  if (text) byId("busyText").textContent = text;
}

export function isBusy() { return !byId("busy").hidden; }

// Resolves to true when the customer goes on, false when they go back to change the work.
export function askQuality(text) {
  const dialog = byId("qualityDialog");
  byId("qualityText").textContent = text + "，印刷可能不清晰。仍要继续吗？";
  dialog.hidden = false;
  return new Promise(function (resolve) {
    byId("qualityGoOn").onclick = function () { dialog.hidden = true; resolve(true); };
    byId("qualityBack").onclick = function () { dialog.hidden = true; resolve(false); };
  });
}
