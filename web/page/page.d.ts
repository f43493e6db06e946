// What the page's scripts share on window beside the module's contract (ostrel-module.d.ts).
interface Window {
  /** The planner's client, for the browser tests too. */
  ostrelPlanner?: PlannerClient;
}
