// The imports between the designer pages' modules, read from their `import` lines: as data for
// the tests (no circle, no module left out) and as a Graphviz drawing:
//   node tools/modulegraph.js > modules.dot && dot -Tpng modules.dot -o modules.png
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const MOVIES_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
// The folders whose modules the pages load, and the pages' entry modules.
const PAGE_FOLDERS = ["editor/js", "Vexa_Printing_Client/js", "preview/js", "shared"];
export const ENTRY_POINTS = ["editor/js/app.js", "Vexa_Printing_Client/js/app.js", "preview/js/app.js"];
const IMPORT_LINE = /^\s*(?:import|export)\s[^;]*?from\s+"([^"]+)"|^\s*import\s+"([^"]+)"/gm;

function modulesUnder(folder) {
  const found = [];
  for (const entry of fs.readdirSync(path.join(MOVIES_DIR, folder), { withFileTypes: true })) {
    const name = path.posix.join(folder, entry.name);
    if (entry.isDirectory()) found.push(...modulesUnder(name));
    else if (entry.name.endsWith(".js")) found.push(name);
  }
  return found;
}

// { module → [modules it imports] }, modules named by their path under resources/movies;
// a bare name ("konva") stands for itself.
export function importGraph() {
  const graph = {};
  for (const module of PAGE_FOLDERS.flatMap(modulesUnder)) {
    const text = fs.readFileSync(path.join(MOVIES_DIR, module), "utf8");
    graph[module] = [];
    for (const match of text.matchAll(IMPORT_LINE)) {
      const target = match[1] || match[2];
      graph[module].push(target.startsWith(".") ? path.posix.normalize(path.posix.join(path.posix.dirname(module), target)) : target);
    }
  }
  return graph;
}

// The circles of the graph, each as the modules on it (none, one hopes).
export function circles(graph) {
  const found = [], state = {}, trail = [];
  const visit = (module) => {
    state[module] = "open";
    trail.push(module);
    for (const next of graph[module] || []) {
      if (state[next] === "open") found.push(trail.slice(trail.indexOf(next)).concat([next]));
      else if (!state[next]) visit(next);
    }
    trail.pop();
    state[module] = "done";
  };
  Object.keys(graph).forEach((m) => { if (!state[m]) visit(m); });
  return found;
}

// Modules no entry point reaches.
export function unreached(graph) {
  const seen = new Set();
  const walk = (m) => { if (seen.has(m)) return; seen.add(m); (graph[m] || []).forEach(walk); };
  ENTRY_POINTS.forEach(walk);
  return Object.keys(graph).filter((m) => !seen.has(m));
}

export function dot(graph) {
  const lines = ["digraph modules {", "  rankdir=LR; node [shape=box, fontname=\"sans\", fontsize=10];"];
  for (const [module, targets] of Object.entries(graph)) {
    const style = ENTRY_POINTS.includes(module) ? " [style=bold]" : "";
    lines.push(`  "${module}"${style};`);
    for (const target of targets) lines.push(`  "${module}" -> "${target}";`);
  }
  lines.push("}");
  return lines.join("\n") + "\n";
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) process.stdout.write(dot(importGraph()));
