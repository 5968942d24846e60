// The page's line to the host: requests go out through the host's object and come back as the
// reply's payload; the host's calls reach only the handlers a page names in its table, so the
// host can never call just any function of the page.
import * as Protocol from "./protocol.js";

// A function (name, args) → promise of the reply's payload, over the host's `flashCall`.
function caller(flashCall) {
  return function (name, args) {
    return Promise.resolve().then(function () { return flashCall(Protocol.request(name, args)); })
      .then(Protocol.replyPayload);
  };
}

// The function the host's calls arrive at: each call goes to `table[name](args)`; a call that
// cannot be read, or whose name the table lacks, does nothing. `table` may gain names later
// (an import's callback name is the page's own choice).
function dispatcher(table) {
  return function (text) {
    var hostCall;
    try { hostCall = Protocol.parseHostCall(text); } catch (e) { return undefined; }
    if (!Object.prototype.hasOwnProperty.call(table, hostCall.name)) return undefined;
    return table[hostCall.name](hostCall.args);
  };
}

export { caller, dispatcher };
