// What the preview's canvases share: the pictures loaded once, and a canvas sized to its box.

// Image elements for the URLs, each calling `loaded` when it arrives (or fails).
export function loadPictures(urls, loaded) {
  return urls.map((url) => {
    const image = new Image();
    image.onload = image.onerror = () => loaded(image);
    image.src = url;
    return image;
  });
}

// Gives the canvas as many pixels as it shows on screen; returns its size in those pixels.
export function fitCanvas(canvas) {
  const r = canvas.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(r.width * ratio)), height = Math.max(1, Math.round(r.height * ratio));
  if (canvas.width !== width || canvas.height !== height) { canvas.width = width; canvas.height = height; }
  return { width, height };
}
