// The module's interface: the Planner class that ostrel-module.js defines (module.cpp binds it)
// and the JSON shapes its methods answer. The page's JavaScript is checked against it by
// TypeScript's compiler (web/tests: web_typecheck); API.md says what each method does.

declare const jsonValue: unique symbol;
/** A text of JSON whose value is T: what the Planner's methods return and take. */
type JsonText<T> = string & { readonly [jsonValue]: T };

type ConfigKey =
  | "name" | "cameras" | "resolution" | "frameRate" | "encoding" | "autoBitRate" | "bitRateKbps"
  | "recordingMode" | "hoursPerDay" | "preAlarmSeconds" | "postAlarmSeconds" | "alarmsPerHour"
  | "saveAlarmImage" | "saveImagePercent" | "metaData" | "metaDataFrameRate"
  | "objectExistencePercent" | "objectCount" | "motionHistory" | "motionFrameRate"
  | "motionGridSize";

/** A configuration: its texts, its counts as numbers (or, sent by the editor, as typed text). */
interface Config {
  name: string;
  cameras: number | string;
  resolution: string;
  frameRate: number | string;
  encoding: string;
  autoBitRate: boolean;
  bitRateKbps: number | string;
  recordingMode: string;
  hoursPerDay: number | string;
  preAlarmSeconds: number | string;
  postAlarmSeconds: number | string;
  alarmsPerHour: number | string;
  saveAlarmImage: string;
  saveImagePercent: number | string;
  metaData: string;
  metaDataFrameRate: number | string;
  objectExistencePercent: number | string;
  objectCount: number | string;
  motionHistory: string;
  motionFrameRate: number | string;
  motionGridSize: string;
  /** The configuration's own retention in days; null (or "" typed) for the plan's Expected
   * Recording Duration. */
  retentionDays?: number | string | null;
  /** Where the bit-rate was measured, carried whole through the editor; absent for none. */
  measurement?: object | null;
}

interface PlannerMessage {
  title: string;
  text: string;
  warning: boolean;
}

/** A Yes/No question; Enter gives defaultYes; detail goes below the text. */
interface PlannerQuestion {
  title: string;
  text: string;
  detail: string;
  defaultYes: boolean;
}

/** What a command did: changed (one step of undo), nothing, or refused (ok false). */
interface Outcome {
  ok: boolean;
  changed: boolean;
  /** Shown in order: the refusal, or what follows a change (a Load's values out of range). */
  messages: PlannerMessage[];
  /** The first message's title and text, kept for older callers. */
  title?: string;
  message?: string;
  row?: number;
  tip?: string;
}

interface Range {
  minimum: number;
  maximum: number;
  decimals: number;
  step: number;
  tip: string;
}

interface ViewRow {
  cells: string[];
  outOfRange: number[];
}

interface ChartBar {
  label: string;
  videoTB: number;
  alarmTB: number;
  metaDataTB: number;
  motionTB: number;
  totalTB: number;
  totalText: string;
}

type DiskKey = "diskSizeTB" | "disksPerArray" | "hotSpares" | "reservePercent";

interface View {
  columns: string[];
  rows: ViewRow[];
  totals: {
    cameras: string;
    networkLoadText: string;
    networkPeakText: string;
    averageWriteRateText: string;
    storagePerDayText: string;
  };
  breakdown: { part: string; text: string; gb: number }[];
  planning: {
    expectedRecordDurationDays: number;
    expectedText: string;
    availableStorageSpace: number;
    /** As the field shows it: a file's text where it held no number. */
    availableText: string;
    unit: string;
    storagePerDayText: string;
    storageRequiredText: string;
    maxRecordingDurationText: string;
    /** How much of each configuration's retention the storage holds; used only while one has
     * a retention of its own. */
    retentionHeld: { used: boolean; label: string; text: string };
  };
  /** The recorder model's disk inputs while the plan has one. */
  disks: {
    diskSizeTB: number;
    raidLevel: string;
    disksPerArray: number;
    disksPerArrayFixed: boolean;
    hotSpares: number;
    reservePercent: number;
    ranges: Record<DiskKey, Range>;
    planText: string;
  };
  chart: { bars: ChartBar[] };
  project: ProjectDetails;
  recorders: RecordersView;
  paper: string;
  fileName: string;
  modified: boolean;
  canUndo: boolean;
  canRedo: boolean;
  undoName: string;
  redoName: string;
  /** "Undo STEP" / "Redo STEP", or the bare word without a step. */
  undoTip: string;
  redoTip: string;
  /** The page's title: "NAME - PRODUCT", a "*" after the name while modified. */
  title: string;
}

/** "Recorders in Use:" and "3"; a recorder's "Cameras:" and "64". */
interface LabelledText {
  label: string;
  text: string;
}

type RecorderKey =
  | "maxCameras" | "maxIncomingMbps" | "driveBays" | "spareRecorders" | "liveStreams"
  | "playbackStreams";

/** The recorders of the plan, every text the core's; the inputs hold the model that turning
 * them on gives while they are off. */
interface RecordersView {
  on: boolean;
  title: string;
  switchText: string;
  nameLabel: string;
  name: string;
  inputs: { key: RecorderKey; label: string; value: number; range: Range }[];
  siteText: string;
  site: LabelledText[];
  /** A configuration named with the limit its one camera exceeds. */
  refused: string[];
  /** The headings of the recorders' table: "Recorder", "Cameras", ... "Days Held". */
  columns: string[];
  /** A row per recorder under the columns: its name, then its figures. */
  items: string[][];
}

interface RecordersChange extends Partial<Record<RecorderKey, number | string>> {
  /** false: one pool of storage, no recorders. */
  on?: boolean;
  name?: string;
  typing?: string;
}

interface ProjectDetails {
  name: string;
  customer: string;
  preparedBy: string;
  notes: string;
}

interface Vocabularies {
  resolutions: string[];
  encodings: string[];
  recordingModes: string[];
  yesNo: string[];
  gridSizes: string[];
  units: string[];
  raidLevels: string[];
  papers: string[];
  ranges: Record<string, Range>;
}

type EnabledKey =
  | "bitRateKbps" | "hoursPerDay" | "preAlarmSeconds" | "postAlarmSeconds" | "saveImagePercent"
  | "metaDataFrameRate" | "objectExistencePercent" | "objectCount" | "motionHistory"
  | "motionFrameRate" | "motionGridSize";

interface EditorState {
  config: Config;
  storagePerDayText: string;
  limitText: string;
  /** The record's own retention in days, "" for the plan's Expected Recording Duration. */
  retentionText: string;
  enabled: Record<EnabledKey, boolean>;
  outOfRange: ConfigKey[];
}

/** Every fixed text the page shows of its own accord. */
interface PlannerTexts {
  programTitle: string;
  productName: string;
  untitled: string;
  untitledFileName: string;
  csvFileName: string;
  configurationFiles: string;
  editorCaption: string;
  renameCaption: string;
  bitRateNotesTitle: string;
  bitRateNotes: string;
  selectToEdit: PlannerMessage;
  selectToRename: PlannerMessage;
  copyRefused: PlannerMessage;
  cancelAdd: PlannerQuestion;
  cancelEdit: PlannerQuestion;
  discardProjectDetails: PlannerQuestion;
  saveFailed: string;
  writeNotAllowed: string;
  notAFont: string;
  writingReport: string;
  /** By the id of the output that shows it: each result's longest forms, to keep room for. */
  longestResults: Record<string, string[]>;
  measuring: MeasuringTexts;
}

/** The captions of Measure from Recording, and the file types its chooser offers. */
interface MeasuringTexts {
  caption: string;
  /** The editor's buttons that open the dialog and say why cameras are not measured. */
  button: string;
  cameraCaption: string;
  cameraButton: string;
  cameraNotInBrowser: string;
  chooseTitle: string;
  recordingsFilterName: string;
  /** ".mp4", ".ts", ...: what the chooser accepts. */
  extensions: string[];
  /** The list's columns: the recording, its hours, then the seven figures. */
  columns: string[];
  add: string;
  remove: string;
  cancel: string;
  videoStream: string;
  rawFrameRate: string;
  rawFrameRateNotGiven: string;
  rawFrameRateTip: string;
  includeAudio: string;
  applyGroup: string;
  apply: string;
  close: string;
  dropHint: string;
  moduleNotStarted: string;
  moduleStopped: string;
}

/** One recording of Measure from Recording as its row shows it. */
interface MeasureRow {
  fileName: string;
  shownPath: string;
  hours: number;
  /** The hours as the input shows them. */
  hoursText: string;
  /** While it waits, and for one that cannot be measured: the one text across the figures. */
  state: string | null;
  /** Codec, picture, frame rate, duration, average, peak and audio. */
  figures: string[];
  container: string;
  /** The video streams of a measured file that has several. */
  streams: { names: string[]; chosen: number } | null;
}

interface MeasureState {
  rows: MeasureRow[];
  measuring: boolean;
  averageText: string;
  includeAudio: boolean;
  offer: { offerAudio: boolean; settingsText: string; notesText: string; canApply: boolean };
  /** What closing asks while there is a measurement to apply. */
  closeQuestion: PlannerQuestion | null;
}

/** What the page measures for one recording, in the media module. */
interface MeasureJob {
  path: string;
  /** From 1; null for the first. */
  videoStream: number | null;
  frameRate: number | null;
}

/** One recording's result as the media module gives it with {results: true}. */
type MeasureResultJson = { figures: object } | { error: { failure: number; reason: string } };

interface TypedVerdict {
  verdict: "fits" | "incomplete" | "refused";
  tip: string;
}

interface Refusal extends Outcome {}

interface OpenOutcome extends Outcome {
  /** Added by the worker when the file was taken: the opened plan's view. */
  view?: View;
  problems?: string;
}

interface BytesOutcome extends Outcome {
  bytes?: Uint8Array;
}

interface ReportOutcome extends Outcome {
  pdf?: Uint8Array;
  fileName: string;
  namesNotShown: string;
}

interface PlanningChange {
  expectedRecordDurationDays?: number;
  availableStorageSpace?: number;
  unit?: string;
  typing?: string;
}

interface DisksChange {
  diskSizeTB?: number;
  raidLevel?: string;
  disksPerArray?: number;
  hotSpares?: number;
  reservePercent?: number;
  typing?: string;
}

type UnsavedWorkBefore = "loading" | "newPlan" | "closing";

/** A file's bytes read a piece at a time; the page gives the worker a Blob in their place. */
type FileBytes = { length: number; subarray(from: number, to: number): Uint8Array } | Blob;

/** The class the module defines: JSON in and out as text, bytes as Uint8Array. */
declare class Planner {
  constructor();
  view(): JsonText<View>;
  vocabularies(): JsonText<Vocabularies>;
  texts(): JsonText<PlannerTexts>;
  newConfig(): JsonText<Config>;
  configAt(row: number): JsonText<Config>;
  editorState(config: JsonText<Partial<Config>>, before: JsonText<Partial<Config>> | ""): JsonText<EditorState>;
  checkTyped(key: string, text: string, context: JsonText<{ unit?: string; raidLevel?: string }>): JsonText<TypedVerdict>;
  add(config: JsonText<Partial<Config>>): JsonText<Outcome>;
  edit(row: number, config: JsonText<Partial<Config>>): JsonText<Outcome>;
  copyProposal(row: number): JsonText<Outcome & { config?: Config }>;
  addCopy(row: number, config: JsonText<Partial<Config>>): JsonText<Outcome>;
  copyRows(rows: JsonText<number[]>): string;
  remove(rows: JsonText<number[]>): JsonText<Outcome>;
  deleteQuestion(rows: JsonText<number[]>): JsonText<Outcome & { question?: PlannerQuestion }>;
  rename(row: number, name: string): JsonText<Outcome>;
  newPlan(): JsonText<Outcome>;
  unsavedWorkQuestion(beforeWhat: UnsavedWorkBefore): JsonText<{ question: PlannerQuestion | null }>;
  restoreOffer(fileName: string, keptAt: string): JsonText<{ text: string }>;
  progressText(command: string, fileName: string): string;
  setPlanning(planning: JsonText<PlanningChange>): JsonText<Outcome>;
  setDisks(disks: JsonText<DisksChange>): JsonText<Outcome>;
  setRecorders(recorders: JsonText<RecordersChange>): JsonText<Outcome>;
  setProject(project: JsonText<Partial<ProjectDetails>>): JsonText<Outcome>;
  setPaper(paper: string): void;
  undo(): boolean;
  redo(): boolean;
  /** Asked before a file is read: refused (with Open's message) when it is too large. */
  checkFileSize(bytes: number, fileName: string): JsonText<Outcome>;
  /** bytes: a Uint8Array, or anything with its length and subarray (the worker reads a Blob so). */
  open(bytes: Uint8Array | FileBytes, fileName: string): JsonText<OpenOutcome>;
  restore(bytes: Uint8Array | FileBytes, fileName: string): JsonText<OpenOutcome>;
  save(): BytesOutcome;
  copyBytes(): Uint8Array;
  markSaved(fileName: string): void;
  /** The name Save As proposes; ownFileRefused: the browser would not write the plan's file. */
  proposedFileName(ownFileRefused: boolean): string;
  exportCsv(): BytesOutcome;
  addFont(bytes: Uint8Array, fileName: string): JsonText<Outcome>;
  report(): ReportOutcome;
  reportCharactersMissing(): string;
  measureOpen(config: JsonText<Partial<Config>>): JsonText<MeasureState>;
  measureAdd(sources: JsonText<{ path: string; shownPath: string }[]>): JsonText<MeasureState>;
  measureRemove(row: number): JsonText<{ selected: number | null; state: MeasureState }>;
  measureTypeHours(row: number, hours: number): JsonText<MeasureState>;
  measureStart(): JsonText<{ jobs: MeasureJob[]; state: MeasureState }>;
  /** The results of the last start's jobs; those without one get the reason. */
  measureMeasured(results: JsonText<MeasureResultJson[]>, reason: string, cancelled: boolean): JsonText<MeasureState>;
  measureChooseStream(row: number, position: number): JsonText<{ again: boolean; state: MeasureState }>;
  /** 0: none given. */
  measureSetRawFrameRate(framesPerSecond: number): JsonText<{ again: boolean; state: MeasureState }>;
  measureIncludeAudio(include: boolean): JsonText<MeasureState>;
  /** The editor's record as Apply leaves it; closes the dialog. */
  measureApply(config: JsonText<Partial<Config>>): JsonText<{ ok: boolean; config?: Config }>;
  measureClose(): void;
  /** embind: frees the C++ object. */
  delete(): void;
}

interface OstrelModuleInstance {
  Planner: typeof Planner;
  getExceptionMessage?: (thrown: number) => string;
}

declare function OstrelModule(options: {
  instantiateWasm(
    imports: WebAssembly.Imports,
    receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void,
  ): {};
}): Promise<OstrelModuleInstance>;

/** The value inside a JsonText, or the value itself. */
type Parsed<T> = T extends JsonText<infer V> ? V : T;

/** The copy of unsaved work, as the worker encodes it. */
type SavedCopy = { ok: true; data: string; size: number } | { ok: false; data?: undefined; size?: undefined };

/**
 * What the page's calls through the worker take and answer: the Planner's methods with JSON
 * sent as values and parsed back, and the worker's own methods.
 */
type PlannerCalls = {
  [M in Exclude<keyof Planner, "delete">]: Planner[M] extends (...args: infer A) => infer R
    ? (...args: { [I in keyof A]: Parsed<A[I]> }) => Parsed<R>
    : never;
} & {
  saveCopy(): SavedCopy;
};

type PlannerMethod = keyof PlannerCalls;

/** The page's side of the worker (planner_client.js). */
interface PlannerClient {
  call<M extends PlannerMethod>(method: M, ...args: Parameters<PlannerCalls[M]>): Promise<ReturnType<PlannerCalls[M]>>;
  onProgress(listener: (text: string) => void): void;
  start: { vocabularies: Vocabularies; view: View; texts: PlannerTexts; emptyCopy: SavedCopy } | null;
}
