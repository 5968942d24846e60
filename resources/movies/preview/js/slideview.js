// The pages of other products, one at a time.
export function showSlides(image, urls, bar) {
  let index = 0;
  function show(i) {
    index = Math.max(0, Math.min(urls.length - 1, i));
    image.src = urls[index];
    bar.update(index, urls.length - 1);
  }
  bar.onPrevious(() => show(index - 1));
  bar.onNext(() => show(index + 1));
  document.addEventListener("keydown", (e) => {
    if (e.key === "ArrowLeft" || e.key === "PageUp") show(index - 1);
    if (e.key === "ArrowRight" || e.key === "PageDown") show(index + 1);
  });
  show(0);
  return { state: () => ({ kind: "pages", index, count: urls.length }) };
}
