// How well a layout suits the photos of a page: photo i goes into slot i (a layout keeps the
// page's order), and a photo covering a slot of other proportions loses the part that sticks
// out. Layouts with as many slots as photos come first, then those cutting away least.

// Left-over page room counts this much against a layout, so that of two layouts cutting
// nothing the fuller one comes first, and a small crop still beats a half-empty page.
var EMPTY_ROOM_WEIGHT = 0.1;

// The share of a photo of aspect `photo` (width / height) left out when it covers a slot of
// aspect `slot`: 0 when they match.
function cropLoss(slot, photo) {
  if (!(slot > 0) || !(photo > 0)) return 0;
  var r = slot / photo;
  return 1 - Math.min(r, 1 / r);
}

// Lower is better: the mean squared crop loss of the photos placed (one photo badly cut weighs
// more than several cut a little) plus the page room left empty.
function fitCost(slots, photoAspects, availableArea) {
  var placed = Math.min(slots.length, photoAspects.length), loss = 0;
  for (var i = 0; i < placed; i++) {
    var l = cropLoss(slots[i].width / slots[i].height, photoAspects[i]);
    loss += l * l;
  }
  var used = slots.reduce(function (sum, s) { return sum + s.width * s.height; }, 0);
  var empty = availableArea > 0 ? Math.max(0, 1 - used / availableArea) : 0;
  return (placed ? loss / placed : 0) + EMPTY_ROOM_WEIGHT * empty;
}

// How far a slot count is from the photos to place: one more slot (an empty frame) comes
// before one fewer (a photo left over).
function countDistance(slotCount, photoCount) {
  return slotCount >= photoCount ? 2 * (slotCount - photoCount) : 2 * (photoCount - slotCount) + 1;
}

// The layouts best first; ties keep their given order.
function rank(layouts, photoAspects, photoCount, availableArea) {
  return layouts.map(function (layout, order) {
    return { layout: layout, order: order, distance: countDistance(layout.slots.length, photoCount),
             // Rounded so that float noise between equal layouts does not reorder them.
             cost: Math.round(fitCost(layout.slots, photoAspects, availableArea) * 1e9) };
  }).sort(function (a, b) {
    return (a.distance - b.distance) || (a.cost - b.cost) || (a.order - b.order);
  }).map(function (r) { return r.layout; });
}

export { cropLoss, fitCost, rank };
