// A calendar work's first month and lunar line: the customer's choice lays the month grids out
// again (one step of the history); photos and the customer's texts stay where they are.
import * as Calendar from "../calendar/index.js";
import * as Elements from "../elements.js";

const FIRST_YEAR = 1901, LAST_YEAR = 2099;

export const calendarActions = [
  {
    // { year, month, lunar }
    name: "setCalendar", label: "日历起始月份",
    enabled: function (state) { return Calendar.isCalendar(state.book); },
    refusal: function (state, ctx, args) {
      const ok = Number.isInteger(args.year) && args.year >= FIRST_YEAR && args.year <= LAST_YEAR &&
                 Number.isInteger(args.month) && args.month >= 1 && args.month <= 12;
      return ok ? "" : "请选择" + FIRST_YEAR + "年至" + LAST_YEAR + "年之间的月份";
    },
    prepare: function (args, ctx, state) {
      return ctx.calendarMonths(args.year, args.month, Calendar.monthCount(state.book)).then(function (months) {
        if (!months) {
          ctx.notify("日历数据无法读取，请稍后再试");
          return null;
        }
        return { year: args.year, month: args.month, lunar: args.lunar !== false, months: months };
      });
    },
    perform: function (state, args) {
      const choice = { year: args.year, month: args.month, lunar: args.lunar };
      const book = Elements.tag(Calendar.layOut(state.book, args.months, choice));
      return { book: book, page: state.page, selection: [], status: "日历从" + args.year + "年" + args.month + "月开始" };
    }
  }
];
