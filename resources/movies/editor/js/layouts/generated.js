// The generated layouts of a page: every arrangement for one to six photos laid into the
// page's content area. A photo-book spread is two pages with the fold between them, and no
// photo may lie across it: each half gets an arrangement of its own. One photo goes on one
// page (the right one first, the page the eye falls on when the book opens); more are shared
// between the pages, evenly first, then one page taking a single large photo and the other
// the rest. Photos fill the left page first, in the page's order.
import * as Arrangements from "./arrangements.js";

// Every generated layout for `count` photos over one area (a page) or two (a spread), in the
// order offered when nothing else decides; layouts giving the same frames as an earlier one
// are left out (a centred landscape block on a landscape page is the full page).
function generatedLayouts(areas, gutter, count) {
  var layouts = areas.length === 2 ? spreadLayouts(areas, gutter, count) : pageLayouts(areas[0], gutter, count);
  return distinct(layouts);
}

function pageLayouts(area, gutter, count) {
  if (!area) return [];
  return Arrangements.entriesFor(count).map(function (entry) {
    return layout("g:" + count + ":" + entry.key, entry.name, Arrangements.arrange(entry, area, gutter));
  });
}

// Photos on the left page and on the right, for `count` photos over a spread.
function spreadShares(count) {
  if (count === 1) return [[0, 1], [1, 0]];
  var shares = [];
  for (var left = 1; left < count; left++) shares.push([left, count - left]);
  return shares.sort(function (a, b) { return (Math.abs(a[0] - a[1]) - Math.abs(b[0] - b[1])) || (a[0] - b[0]); });
}

function spreadLayouts(areas, gutter, count) {
  var layouts = [];
  spreadShares(count).forEach(function (share) {
    var lefts = halfChoices(share[0]), rights = halfChoices(share[1]);
    var pairs = [];
    lefts.forEach(function (l, i) { rights.forEach(function (r, j) { pairs.push({ l: l, r: r, rank: i + j, i: i }); }); });
    // Plain pairings (first choices of both pages) before the more unusual ones.
    pairs.sort(function (a, b) { return (a.rank - b.rank) || (a.i - b.i); });
    pairs.forEach(function (p) {
      var slots = half(p.l, areas[0], gutter).concat(half(p.r, areas[1], gutter));
      layouts.push(layout("g:" + count + ":" + key(p.l) + "|" + key(p.r), spreadName(p.l, p.r), slots));
    });
  });
  return layouts;
}

function halfChoices(count) { return count ? Arrangements.entriesFor(count) : [null]; }
function half(entry, area, gutter) { return entry ? Arrangements.arrange(entry, area, gutter) : []; }
function key(entry) { return entry ? entry.key : "-"; }

function spreadName(left, right) {
  if (!left) return "右页" + right.name;
  if (!right) return "左页" + left.name;
  return "左页" + left.name + "，右页" + right.name;
}

function layout(id, name, slots) { return { id: id, name: name, kind: "generated", slots: slots }; }

// Same frames: every slot equal to a hundredth of a unit, in the same order.
function geometryKey(slots) {
  return slots.map(function (s) {
    return [s.x, s.y, s.width, s.height, s.rotation || 0].map(function (v) { return Math.round(v * 100); }).join(",");
  }).join(";");
}

function distinct(layouts) {
  var seen = {};
  return layouts.filter(function (l) {
    var k = geometryKey(l.slots);
    if (seen[k]) return false;
    seen[k] = true;
    return true;
  });
}

export { generatedLayouts, spreadShares, geometryKey };
