// Numbers in the text form the host stores them in, so a work the page writes back reads as
// the same bytes the host wrote: at most 15 significant digits (the shortest text that reads
// back as the value when that is enough, else the value rounded half to even), "." for the
// decimal point, no trailing zeros, and "E" with a bare exponent below 1E-5 and from 1E15 on.
var SIGNIFICANT = 15;
var SMALLEST_NORMAL = 2.2250738585072014e-308;

// The value's exact decimal expansion: digits without leading zeros and the power of ten of
// the first one. Every double is a whole number times a power of two, so this is finite.
function exactDigits(value) {
  var view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, value);
  var bits = view.getBigUint64(0);
  var biased = Number((bits >> 52n) & 0x7FFn);
  var mantissa = bits & 0xFFFFFFFFFFFFFn;
  if (biased === 0) biased = 1; else mantissa |= 1n << 52n;
  var power = biased - 1075;  // value = mantissa * 2^power
  if (power >= 0) {
    var whole = (mantissa << BigInt(power)).toString();
    return { digits: whole, exponent: whole.length - 1 };
  }
  // mantissa * 2^power = mantissa * 5^-power / 10^-power
  var scaled = (mantissa * 5n ** BigInt(-power)).toString();
  return { digits: scaled, exponent: scaled.length - 1 + power };
}

function roundedDigits(value) {
  var exact = exactDigits(value);
  var head = exact.digits.slice(0, SIGNIFICANT), rest = exact.digits.slice(SIGNIFICANT);
  var up = rest[0] > "5" || (rest[0] === "5" && (/[1-9]/.test(rest.slice(1)) || Number(head[head.length - 1]) % 2 === 1));
  if (!up) return exact.digits.length > SIGNIFICANT ? { digits: head, exponent: exact.exponent } : exact;
  var carried = (BigInt(head) + 1n).toString();
  if (carried.length > head.length) return { digits: carried.slice(0, SIGNIFICANT), exponent: exact.exponent + 1 };
  return { digits: carried, exponent: exact.exponent };
}

// A value that is not a finite number has no stored form; it is kept as 0.
function storedNumber(value) {
  value = Number(value);
  if (!isFinite(value) || value === 0) return "0";
  var magnitude = Math.abs(value);
  var shortest = magnitude.toExponential().split("e");
  var digits = shortest[0].replace(".", ""), exponent = Number(shortest[1]);
  if (digits.length > SIGNIFICANT || magnitude < SMALLEST_NORMAL) {
    var rounded = roundedDigits(magnitude);
    digits = rounded.digits;
    exponent = rounded.exponent;
  }
  digits = digits.replace(/0+$/, "");
  var text;
  if (exponent < -5 || exponent >= SIGNIFICANT) {
    text = digits[0] + (digits.length > 1 ? "." + digits.slice(1) : "") + "E" + exponent;
  } else if (exponent < 0) {
    text = "0." + "0".repeat(-exponent - 1) + digits;
  } else if (digits.length <= exponent + 1) {
    text = digits + "0".repeat(exponent + 1 - digits.length);
  } else {
    text = digits.slice(0, exponent + 1) + "." + digits.slice(exponent + 1);
  }
  return (value < 0 ? "-" : "") + text;
}

export { storedNumber };
