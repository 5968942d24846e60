// A drop-down list the page draws itself. The browser's own list of a <select> opens in a window
// of its own, outside the page, where the clicks and keys sent to the page's view never arrive;
// this one lives in the page and answers plain clicks and the arrow keys. One list is open at a
// time, floating above everything at its button.
var list = null;     // the shared floating list, made on first use
var current = null;  // the picker whose list is open
var highlighted = -1;

function floatingList() {
  if (list) return list;
  list = document.createElement("div");
  list.id = "pickerList";
  list.className = "pickerList";
  list.setAttribute("role", "listbox");
  list.hidden = true;
  // Keeps the focus on the picker's button, so the keys go on working while the list is open.
  list.addEventListener("pointerdown", function (event) { event.preventDefault(); });
  list.addEventListener("mousedown", function (event) { event.preventDefault(); });
  list.addEventListener("click", function (event) {
    var option = event.target.closest ? event.target.closest(".pickerOption") : null;
    if (option && current) current.choose(option.dataset.value);
  });
  document.body.appendChild(list);
  document.addEventListener("pointerdown", function (event) {
    if (current && !list.contains(event.target) && !current.element.contains(event.target)) close();
  }, true);
  document.addEventListener("scroll", function (event) {
    if (current && !list.contains(event.target)) close();
  }, true);
  window.addEventListener("resize", close);
  window.addEventListener("blur", close);
  return list;
}

function close() {
  if (!current) return;
  current.button.setAttribute("aria-expanded", "false");
  current.element.classList.remove("open");
  current = null;
  highlighted = -1;
  if (list) list.hidden = true;
}

function showHighlight() {
  Array.prototype.forEach.call(list.children, function (node, i) { node.classList.toggle("highlighted", i === highlighted); });
  var node = list.children[highlighted];
  if (node && node.scrollIntoView) node.scrollIntoView({ block: "nearest" });
}

// Below the button, or above it when the window has more room there.
function place(button) {
  var box = button.getBoundingClientRect();
  list.style.minWidth = Math.round(box.width) + "px";
  list.style.left = Math.round(box.left) + "px";
  list.style.top = "0px";
  list.style.maxHeight = "";
  var natural = list.offsetHeight;
  var below = window.innerHeight - box.bottom - 6, above = box.top - 6;
  var height = Math.max(40, Math.min(natural, Math.max(below, above)));
  list.style.maxHeight = height + "px";
  var top = natural <= below || below >= above ? box.bottom + 2 : box.top - 2 - height;
  list.style.top = Math.round(top) + "px";
  var right = window.innerWidth - 4;
  var width = list.getBoundingClientRect().width;
  if (box.left + width > right) list.style.left = Math.max(4, Math.round(right - width)) + "px";
}

// className: the picker's own class beside "picker"; title: its tooltip. `onchange` gets the
// chosen value (text) after a customer's choice, never after setOptions.
function Picker(className, title) {
  var self = this;
  this.options = [];
  this.value = "";
  this.onchange = null;
  this.element = document.createElement("div");
  this.element.className = "picker" + (className ? " " + className : "");
  this.button = document.createElement("button");
  this.button.type = "button";
  this.button.className = "pickerButton";
  this.button.title = title || "";
  this.button.setAttribute("aria-haspopup", "listbox");
  this.button.setAttribute("aria-expanded", "false");
  this.text = document.createElement("span");
  this.text.className = "pickerText";
  var arrow = document.createElement("span");
  arrow.className = "pickerArrow";
  arrow.textContent = "▾";
  this.button.appendChild(this.text);
  this.button.appendChild(arrow);
  this.element.appendChild(this.button);
  this.button.addEventListener("click", function () { if (current === self) close(); else self.open(); });
  this.button.addEventListener("keydown", function (event) { self.key(event); });
}

Picker.prototype.setOptions = function (options, value) {
  this.options = (options || []).map(function (option) { return { value: String(option.value), label: String(option.label) }; });
  this.setValue(value);
  if (current === this) close();
};

Picker.prototype.setValue = function (value) {
  var text = String(value);
  var option = this.find(text) || this.options[0] || null;
  this.value = option ? option.value : "";
  this.text.textContent = option ? option.label : "";
  this.element.dataset.value = this.value;
};

Picker.prototype.find = function (value) {
  for (var i = 0; i < this.options.length; i++) if (this.options[i].value === value) return this.options[i];
  return null;
};

Picker.prototype.indexOf = function (value) {
  for (var i = 0; i < this.options.length; i++) if (this.options[i].value === value) return i;
  return -1;
};

Object.defineProperty(Picker.prototype, "disabled", {
  get: function () { return this.button.disabled; },
  set: function (disabled) {
    this.button.disabled = !!disabled;
    if (disabled && current === this) close();
  }
});

Picker.prototype.open = function () {
  if (this.button.disabled || !this.options.length) return;
  close();
  var floating = floatingList();
  floating.innerHTML = "";
  var self = this;
  this.options.forEach(function (option) {
    var node = document.createElement("div");
    node.className = "pickerOption" + (option.value === self.value ? " selected" : "");
    node.setAttribute("role", "option");
    node.setAttribute("aria-selected", option.value === self.value ? "true" : "false");
    node.dataset.value = option.value;
    node.textContent = option.label;
    floating.appendChild(node);
  });
  current = this;
  highlighted = this.indexOf(this.value);
  floating.hidden = false;
  this.element.classList.add("open");
  this.button.setAttribute("aria-expanded", "true");
  place(this.button);
  showHighlight();
};

Picker.prototype.choose = function (value) {
  close();
  var text = String(value);
  if (!this.find(text) || text === this.value) return;
  this.setValue(text);
  if (typeof this.onchange === "function") this.onchange(this.value);
};

Picker.prototype.key = function (event) {
  var count = this.options.length;
  if (!count || this.button.disabled) return;
  var isOpen = current === this;
  var from = isOpen ? highlighted : this.indexOf(this.value);
  var to = -1;
  switch (event.key) {
    case "ArrowDown": to = event.altKey && !isOpen ? -2 : Math.min(count - 1, from + 1); break;
    case "ArrowUp": to = Math.max(0, from - 1); break;
    case "Home": to = 0; break;
    case "End": to = count - 1; break;
    case "Enter":
      if (!isOpen) return;  // the button's own click opens it
      event.preventDefault();
      this.choose(this.options[Math.max(0, highlighted)].value);
      return;
    case "Escape":
    case "Tab":
      if (isOpen) close();
      if (event.key === "Escape" && isOpen) event.preventDefault();
      return;
    default: return;
  }
  event.preventDefault();
  if (to === -2) { this.open(); return; }
  // Closed, the arrows change the value at once, as a browser's own list does.
  if (isOpen) { highlighted = to; showHighlight(); }
  else this.choose(this.options[to].value);
};

Picker.close = close;
export default Picker;
