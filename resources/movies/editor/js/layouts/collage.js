// The "no crop" collage: every photo whole (its slot has the photo's proportions), in rows
// of one height each, every row as wide as the block, the block as large as the area allows
// and centred in it. Photos keep the page's order, so a row is a run of consecutive photos.
//
// The row breaks: for each number of rows, the breaks whose row heights come nearest the
// height that many rows would share (least squares, by dynamic programming over the runs);
// of those, the block that shows the photos largest.

// The slots for `aspects` (width / height of each photo) inside `area`, or [] when nothing fits.
function justifiedRows(aspects, area, gutter) {
  var best = null;
  for (var rows = 1; rows <= aspects.length; rows++) {
    var breaks = rowBreaks(aspects, rows, area, gutter);
    if (!breaks) continue;
    var block = fitBlock(aspects, breaks, area, gutter);
    // The larger block wins; on a tie the one with fewer rows, found first.
    if (block && (!best || block.photoArea > best.photoArea * (1 + 1e-9))) best = block;
  }
  return best ? placeRows(aspects, best, area, gutter) : [];
}

// Row heights when the block is `width` wide: a row of photos with aspects summing to A and
// n photos is (width - (n - 1) * gutter) / A high.
function rowHeight(width, aspectSum, photoCount, gutter) { return (width - (photoCount - 1) * gutter) / aspectSum; }

// The runs [start, end) of each row, for `rows` rows over the area's full width.
function rowBreaks(aspects, rows, area, gutter) {
  var n = aspects.length;
  var target = (area.height - (rows - 1) * gutter) / rows;
  if (!(target > 0)) return null;
  var prefix = [0];
  aspects.forEach(function (a, i) { prefix.push(prefix[i] + a); });
  var rowCost = function (start, end) {
    var h = rowHeight(area.width, prefix[end] - prefix[start], end - start, gutter);
    return h > 0 ? (h - target) * (h - target) : Infinity;
  };
  // cost[r][i]: the best r rows over the first i photos; from[r][i]: where the last row starts.
  var cost = [], from = [];
  for (var r = 0; r <= rows; r++) { cost.push(new Array(n + 1).fill(Infinity)); from.push(new Array(n + 1).fill(-1)); }
  cost[0][0] = 0;
  for (r = 1; r <= rows; r++) {
    for (var i = r; i <= n; i++) {
      for (var s = r - 1; s < i; s++) {
        var c = cost[r - 1][s] + rowCost(s, i);
        if (c < cost[r][i]) { cost[r][i] = c; from[r][i] = s; }
      }
    }
  }
  if (cost[rows][n] === Infinity) return null;
  var runs = [];
  for (var end = n, k = rows; k > 0; k--) { runs.unshift([from[k][end], end]); end = from[k][end]; }
  return runs;
}

// The widest block (up to the area's width) whose rows, stacked, fit the area's height.
function fitBlock(aspects, runs, area, gutter) {
  var sums = runs.map(function (run) { return aspects.slice(run[0], run[1]).reduce(function (a, b) { return a + b; }, 0); });
  var counts = runs.map(function (run) { return run[1] - run[0]; });
  var heightAt = function (width) {
    return runs.reduce(function (sum, run, j) { return sum + rowHeight(width, sums[j], counts[j], gutter); }, 0) + (runs.length - 1) * gutter;
  };
  var width = area.width;
  if (heightAt(width) > area.height) {
    // The block's height grows linearly with its width: solve heightAt(width) = area.height.
    var perWidth = sums.reduce(function (sum, a) { return sum + 1 / a; }, 0);
    width = (area.height - heightAt(0)) / perWidth;
  }
  var heights = runs.map(function (run, j) { return rowHeight(width, sums[j], counts[j], gutter); });
  if (!heights.every(function (h) { return h > 0; })) return null;
  var photoArea = heights.reduce(function (sum, h, j) { return sum + h * h * sums[j]; }, 0);
  return { runs: runs, width: width, heights: heights, height: heightAt(width), photoArea: photoArea };
}

function placeRows(aspects, block, area, gutter) {
  var slots = [];
  var y = area.y + (area.height - block.height) / 2, left = area.x + (area.width - block.width) / 2;
  block.runs.forEach(function (run, j) {
    var h = block.heights[j], x = left;
    for (var i = run[0]; i < run[1]; i++) {
      slots.push({ x: x, y: y, width: h * aspects[i], height: h });
      x += h * aspects[i] + gutter;
    }
    y += h + gutter;
  });
  return slots;
}

// The collage over one page's area or a spread's two. On a spread one photo takes the right
// page; more are shared, the first ones left, so no photo lies across the fold, at the break
// that shows them largest and most alike in size (the greatest product of their areas: a
// page of many small photos beside one big one scores low).
function collageSlots(aspects, areas, gutter) {
  if (!aspects.length || !areas.length) return [];
  if (areas.length === 1) return justifiedRows(aspects, areas[0], gutter);
  if (aspects.length === 1) return justifiedRows(aspects, areas[1], gutter);
  var best = null, bestScore = 0;
  for (var k = 1; k < aspects.length; k++) {
    var slots = justifiedRows(aspects.slice(0, k), areas[0], gutter).concat(justifiedRows(aspects.slice(k), areas[1], gutter));
    if (slots.length !== aspects.length) continue;
    var score = slots.reduce(function (sum, s) { return sum + Math.log(s.width * s.height); }, 0);
    if (!best || score > bestScore + 1e-9) { best = slots; bestScore = score; }
  }
  return best || [];
}

export { justifiedRows, collageSlots };
