// Numbers written in the host's stored form, so a work written back keeps the host's bytes.
import test from "node:test";
import assert from "node:assert/strict";
import { storedNumber } from "../editor/js/numbertext.js";

test("numbers take the host's stored text form", () => {
  const cases = [
    [0, "0"], [-0, "0"], [17, "17"], [-17, "-17"],
    [2147483647, "2147483647"], [-2147483648, "-2147483648"], [4294967295, "4294967295"],
    [0.5, "0.5"], [-12.75, "-12.75"], [2 / 3, "0.666666666666667"],
    [0.1 + 0.2, "0.3"],  // 17 digits to read back exactly: rounded to 15
    [0.00001, "0.00001"], [0.000001, "1E-6"], [-1.5e-7, "-1.5E-7"],
    [999999999999999, "999999999999999"], [1e15, "1E15"], [1.5e20, "1.5E20"],
    [123456789012345678, "1.23456789012346E17"],
    [999999999999999.9, "1E15"],  // rounding carries into a new digit and past the fixed form
    // Exactly halfway at the 15th digit: to the even neighbour, as the host rounds.
    [100000000000000.5, "100000000000000"], [100000000000001.5, "100000000000002"],
    [5e-324, "4.94065645841247E-324"],  // below the normal range the host always rounds
  ];
  for (const [value, text] of cases) assert.equal(storedNumber(value), text, String(value));
});

test("what is not a finite number is written as 0", () => {
  for (const value of [NaN, Infinity, -Infinity, undefined, "wide"]) assert.equal(storedNumber(value), "0", String(value));
  assert.equal(storedNumber("2.50"), "2.5");
});
