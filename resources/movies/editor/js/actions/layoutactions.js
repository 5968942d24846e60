// Page layouts: the page's photos move into the slots of a layout the customer picks.
export const layoutActions = [];
