// Calendar works: marks in book.xml, the month grids' layout, laying a work's grids out again.
export * from "./marks.js";
export * from "./grid.js";
export * from "./generate.js";
