// The preview folder as the host writes it: the pictures "0.png", "1.png", ... and the
// description "preview.xml", whose root "book" names the product kind ("typeId") and may carry
// a mug's handle share ("handle") and a puzzle's piece count ("pieces").

// The page's URL of a file of the folder (separators of either kind, doubled ones too).
export function fileUrl(folder, name) {
  return "albumist-file://" + encodeURI((folder.replace(/\\/g, "/").replace(/\/?$/, "/") + name).replace(/\/{2,}/g, "/"));
}

export function pictureUrls(folder, count) {
  const urls = [];
  for (let i = 0; i < count; i++) urls.push(fileUrl(folder, i + ".png"));
  return urls;
}

// The host's answer to "GetPreviewFolder": "<string>folder|count</string>"; null otherwise.
export function parseFolderReply(reply) {
  const match = /^<string>([\s\S]*)\|(\d+)<\/string>$/.exec(reply || "");
  return match ? { folder: match[1], count: Number(match[2]) } : null;
}

// The root's numeric attributes; what is missing or no number is left out.
export function parseDescription(text) {
  const root = /<book\b([^>]*)>/i.exec(text || "");
  const out = {};
  if (!root) return out;
  const pattern = /([A-Za-z]+)\s*=\s*"([^"]*)"/g;
  let m;
  while ((m = pattern.exec(root[1]))) {
    const value = Number(m[2]);
    if (m[2].trim() !== "" && isFinite(value)) out[m[1]] = value;
  }
  return out;
}

// Which view suits the work: a photo book of more than one picture turns its pages, a mug
// turns round, a puzzle shows its cuts; anything else shows its pages one by one.
export function viewFor(typeId, count) {
  const type = typeId >= 100 && typeId <= 199 ? 17 : typeId;
  if (type === 17 && count > 1) return "book";
  if (type === 12 && count > 0) return "mug";
  if (type === 16 && count > 0) return "puzzle";
  return "pages";
}

// A text file of the folder ("" when it cannot be read). The web engine's fetch knows no
// local scheme, XMLHttpRequest does.
export function readText(url) {
  return new Promise((resolve) => {
    const request = new XMLHttpRequest();
    try {
      request.open("GET", url);
      request.onload = () => resolve(request.status === 0 || request.status === 200 ? request.responseText : "");
      request.onerror = () => resolve("");
      request.send();
    } catch (e) {
      resolve("");
    }
  });
}
