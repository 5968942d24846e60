// The pages' modules import one another without a circle, and every module is reached from a
// page: a module tied to nothing is dead code or a forgotten import.
import test from "node:test";
import assert from "node:assert/strict";
import { importGraph, circles, unreached, ENTRY_POINTS } from "../tools/modulegraph.js";

test("the imports between the pages' modules hold no circle and leave no module out", () => {
  const graph = importGraph();
  for (const entry of ENTRY_POINTS) assert.ok(graph[entry], entry + " is read");
  assert.ok(Object.keys(graph).length > 30);
  assert.deepEqual(circles(graph), []);
  assert.deepEqual(unreached(graph), []);
  for (const [module, targets] of Object.entries(graph))
    for (const target of targets) assert.ok(graph[target] || target === "konva", module + " imports " + target + ", which is no module");
});

test("a circle and a module left out are found", () => {
  const graph = { "editor/js/app.js": ["a.js"], "a.js": ["b.js"], "b.js": ["a.js"], "lonely.js": [] };
  assert.deepEqual(circles(graph), [["a.js", "b.js", "a.js"]]);
  assert.deepEqual(unreached(graph), ["lonely.js"]);
});
