// Work that can wait runs when the browser has nothing else to do (soon after, where it cannot tell).
export function whenIdle(work) {
  if (window.requestIdleCallback) window.requestIdleCallback(work);
  else setTimeout(work, 50);
}
