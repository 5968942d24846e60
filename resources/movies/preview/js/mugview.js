// The mug seen round: the design wrapped on a cylinder with its handle at the seam, turned by
// dragging it (or with the arrow keys), and the flat wrap beside it with the handle's zone.
// WebGL draws it when the machine has it; a 2D canvas draws the same cylinder column by
// column when it has not, so the preview always works.
import * as Wrap from "./mugwrap.js";
import { loadPictures, fitCanvas } from "./canvasparts.js";
import { drawFlatWrap } from "./mugflat.js";

const KEY_STEP = Math.PI / 12;

function hasWebGL() {
  try {
    const probe = document.createElement("canvas");
    return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
  } catch (e) {
    return false;
  }
}

export function showMug(round, flat, url, handleShare) {
  const state = { turn: 0, renderer: "2d", frames: 0, ready: false };
  // What the mug shows is the wrap as printed: nothing in the handle's zone.
  const image = document.createElement("canvas");
  const [picture] = loadPictures([url], () => {
    printedWrap(image, picture, handleShare);
    state.ready = true;
    redraw();
    drawFlat();
  });
  let drawer = flatCylinder(round, image, handleShare, state);

  function drawFlat() { drawFlatWrap(flat, picture, handleShare); }

  // WebGL, when there: the library loads only then.
  if (hasWebGL()) {
    import("three").then((THREE) => {
      const canvas = document.createElement("canvas");
      canvas.className = round.className;
      const glDrawer = glMug(THREE, canvas, image, handleShare, state);
      if (!glDrawer) return;
      round.replaceWith(canvas);
      round = canvas;
      drawer = glDrawer;
      state.renderer = "webgl";
      listen(canvas);
      redraw();
    }).catch(() => {});
  }

  let pending = false;
  function redraw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => { pending = false; state.frames++; drawer.draw(state.turn); });
  }

  // A drag rolls the mug as if the pointer moved its surface at this radius (CSS pixels).
  const dragRadius = (canvas) => Math.max(40, canvas.getBoundingClientRect().width * 0.25);
  let press = null;
  function listen(canvas) {
    canvas.addEventListener("pointerdown", (event) => {
      canvas.setPointerCapture(event.pointerId);
      press = { x: event.clientX, turn: state.turn, radius: dragRadius(canvas) };
    });
    canvas.addEventListener("pointermove", (event) => {
      if (!press) return;
      state.turn = Wrap.turnForDrag(press.turn, event.clientX - press.x, press.radius);
      redraw();
    });
    const release = () => { press = null; };
    canvas.addEventListener("pointerup", release);
    canvas.addEventListener("pointercancel", release);
  }
  listen(round);
  document.addEventListener("keydown", (event) => {
    if (event.key === "ArrowLeft") state.turn = Wrap.normalTurn(state.turn + KEY_STEP);
    else if (event.key === "ArrowRight") state.turn = Wrap.normalTurn(state.turn - KEY_STEP);
    else return;
    redraw();
  });
  window.addEventListener("resize", () => { drawFlat(); redraw(); });
  redraw();

  return {
    state: () => ({ kind: "mug", turn: state.turn, renderer: state.renderer, frames: state.frames, ready: state.ready,
                    handle: Wrap.handlePlace(state.turn), frontU: Wrap.frontU(state.turn),
                    box: (({ left, top, width, height }) => ({ left, top, width, height }))(round.getBoundingClientRect()),
                    dragRadius: dragRadius(round) })
  };
}

// The design with the handle's zone (half of it at each end) left white, on a canvas whose
// naturalWidth and naturalHeight stand for an image's.
function printedWrap(canvas, picture, handleShare) {
  canvas.width = canvas.naturalWidth = picture.naturalWidth;
  canvas.height = canvas.naturalHeight = picture.naturalHeight;
  if (!picture.naturalWidth) return;
  const ctx = canvas.getContext("2d"), zone = Math.round(picture.naturalWidth * handleShare / 2);
  ctx.drawImage(picture, 0, 0);
  ctx.fillStyle = "#ffffff";
  ctx.fillRect(0, 0, zone, canvas.height);
  ctx.fillRect(canvas.width - zone, 0, zone, canvas.height);
}

// The cylinder on a 2D canvas: each column shows the wrap position it sees, shaded, between
// the rim's curves; the handle is drawn behind or in front of the body as it stands.
function flatCylinder(canvas, image, handleShare, state) {
  const ctx = canvas.getContext("2d");
  return {
    draw(turn) {
      const size = fitCanvas(canvas);
      ctx.clearRect(0, 0, size.width, size.height);
      if (!image.naturalWidth) return;
      const aspect = image.naturalHeight / image.naturalWidth * Math.PI;   // height over diameter
      const radius = Math.min(size.width * 0.28, size.height * 0.78 / aspect / 2);
      const height = radius * 2 * aspect, rim = radius * 0.2;
      const cx = size.width / 2 - radius * 0.12, top = (size.height - height) / 2;
      const handle = Wrap.handlePlace(turn);
      if (!handle.near) drawHandle(ctx, cx, top, radius, height, handle);
      const columns = Math.max(2, Math.round(radius * 2));
      const step = radius * 2 / columns, sourceStep = image.naturalWidth / (Math.PI * 2 * radius);
      Wrap.cylinderColumns(columns, radius, turn).forEach((column) => {
        if (column.u === null) return;
        const dip = rim * Math.sqrt(Math.max(0, 1 - (column.x / radius) ** 2));
        const sx = Math.min(image.naturalWidth - 1, column.u * image.naturalWidth);
        const x = cx + column.x - step / 2;
        ctx.drawImage(image, sx, 0, Math.max(1, sourceStep * step), image.naturalHeight, x, top + dip, step + 0.6, height);
        ctx.fillStyle = "rgba(0,0,0," + (1 - column.light).toFixed(3) + ")";
        ctx.fillRect(x, top + dip, step + 0.6, height);
      });
      // The opening: the rim's ellipse with the inside of the mug.
      ctx.fillStyle = "#e9e6e1";
      ctx.strokeStyle = "#cfcac3";
      ctx.lineWidth = 2;
      ctx.beginPath();
      ctx.ellipse(cx, top, radius, rim, 0, 0, Math.PI * 2);
      ctx.fill();
      ctx.stroke();
      if (handle.near) drawHandle(ctx, cx, top, radius, height, handle);
    }
  };
}

function drawHandle(ctx, cx, top, radius, height, handle) {
  const reach = radius * 0.5 * Math.abs(handle.x) + radius * 0.04;
  const x = cx + radius * handle.x * 0.98;
  ctx.save();
  ctx.strokeStyle = handle.near ? "#ffffff" : "#d9d5cf";
  ctx.lineWidth = radius * 0.16;
  ctx.lineCap = "round";
  ctx.shadowColor = "rgba(0,0,0,.3)";
  ctx.shadowBlur = 8;
  ctx.beginPath();
  const dir = handle.x >= 0 ? 1 : -1;
  ctx.ellipse(x, top + height * 0.48, reach, height * 0.3, 0, -Math.PI / 2, Math.PI / 2, dir < 0);
  ctx.stroke();
  ctx.restore();
}

// The mug in WebGL: an open cylinder with the design, a white inside and bottom, the rim and a
// handle at the seam. Null when the renderer cannot start.
function glMug(THREE, canvas, image, handleShare, state) {
  let renderer;
  try {
    renderer = new THREE.WebGLRenderer({ canvas, antialias: true, alpha: true, preserveDrawingBuffer: true });
  } catch (e) {
    return null;
  }
  const scene = new THREE.Scene();
  const camera = new THREE.PerspectiveCamera(28, 1, 0.1, 100);
  scene.add(new THREE.AmbientLight(0xffffff, 1.4));
  const light = new THREE.DirectionalLight(0xffffff, 2.2);
  light.position.set(3, 4, 6);
  scene.add(light);
  const mug = new THREE.Group();
  scene.add(mug);
  let built = false;

  function build() {
    const height = image.naturalHeight / image.naturalWidth * Math.PI * 2;   // a radius of 1
    const texture = new THREE.Texture(image);
    texture.colorSpace = THREE.SRGBColorSpace;
    texture.anisotropy = 4;
    texture.needsUpdate = true;
    const white = new THREE.MeshStandardMaterial({ color: 0xffffff, roughness: 0.35 });
    mug.add(new THREE.Mesh(new THREE.CylinderGeometry(1, 1, height, 128, 1, true),
                           new THREE.MeshStandardMaterial({ map: texture, roughness: 0.35 })));
    const inside = new THREE.Mesh(new THREE.CylinderGeometry(0.95, 0.95, height, 96, 1, true),
                                  new THREE.MeshStandardMaterial({ color: 0xf2efea, roughness: 0.5, side: THREE.BackSide }));
    mug.add(inside);
    const bottom = new THREE.Mesh(new THREE.CircleGeometry(0.95, 64), white);
    bottom.rotation.x = -Math.PI / 2;
    bottom.position.y = -height / 2 + 0.08;
    mug.add(bottom);
    const rim = new THREE.Mesh(new THREE.TorusGeometry(0.975, 0.025, 12, 128), white);
    rim.rotation.x = Math.PI / 2;
    rim.position.y = height / 2;
    mug.add(rim);
    // The handle: half a ring standing out from the seam (wrap position 0, which faces +z
    // before the mug turns), its ends on the body.
    const ring = new THREE.Mesh(new THREE.TorusGeometry(height * 0.3, 0.09, 20, 48, Math.PI), white);
    ring.rotation.z = -Math.PI / 2;
    const handle = new THREE.Group();
    handle.add(ring);
    handle.rotation.y = -Math.PI / 2;
    handle.position.set(0, 0, 0.96);
    mug.add(handle);
    camera.position.set(0, height * 0.55, 7.2);
    camera.lookAt(0, -height * 0.05, 0);
    built = true;
  }

  return {
    draw(turn) {
      if (!image.naturalWidth) return;
      if (!built) build();
      const size = fitCanvas(canvas);
      renderer.setSize(size.width, size.height, false);
      camera.aspect = size.width / size.height;
      camera.updateProjectionMatrix();
      // Wrap position u sits at angle 2πu round the axis; the one facing the viewer turns to +z.
      mug.rotation.y = -Math.PI * 2 * Wrap.frontU(turn);
      renderer.render(scene, camera);
    }
  };
}
