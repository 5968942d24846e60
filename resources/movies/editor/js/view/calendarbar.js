// The calendar's first month (year field, month list, a month earlier or later) and its lunar
// line, shown for calendar works only; every choice runs "setCalendar".
import * as Calendar from "../calendar/index.js";

export class CalendarBar {
  constructor(store, actions) {
    this.store = store;
    this.actions = actions;
    this.bar = document.getElementById("calendarBar");
    this.year = document.getElementById("calendarYear");
    this.month = document.getElementById("calendarMonth");
    this.lunar = document.getElementById("calendarLunar");
    const choose = (start) => this.choose(start);
    document.getElementById("calendarEarlier").addEventListener("click", () => choose(Calendar.shiftStart(this.current(), -1)));
    document.getElementById("calendarLater").addEventListener("click", () => choose(Calendar.shiftStart(this.current(), 1)));
    this.year.addEventListener("change", () => choose({ year: Number(this.year.value), month: this.current().month }));
    this.month.addEventListener("change", () => choose({ year: this.current().year, month: Number(this.month.value) }));
    this.lunar.addEventListener("change", () => choose(this.current()));
  }

  // The choice the work holds.
  current() {
    const choice = Calendar.parseChoice(this.store.state.book && this.store.state.book.ExStrAttr1);
    return choice || Calendar.defaultStart(new Date());
  }

  choose(start) {
    this.actions.execute("setCalendar", { year: start.year, month: start.month, lunar: this.lunar.checked }).then(() => this.update());
  }

  update() {
    const book = this.store.state.book;
    this.bar.hidden = !Calendar.isCalendar(book);
    if (this.bar.hidden) return;
    const choice = Calendar.parseChoice(book.ExStrAttr1);
    const start = this.current();
    // What the customer is typing stays until it is committed.
    if (document.activeElement !== this.year) this.year.value = String(start.year);
    this.month.value = String(start.month);
    this.lunar.checked = choice ? choice.lunar : true;
  }
}
