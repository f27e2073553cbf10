// The core in its own thread: every request is one call of the core, answered with what the
// page draws next, so fitting a photo never blocks the page.
import createZarvelo, { type ZarveloCore } from './core/zarvelo.mjs';
import wasmUrl from './core/zarvelo.wasm?url';
import type { FitSettings, Picture, Reply, Request, View } from './protocol';
import { commonFormats, isBmp, pictureFormat, type PictureFormat } from './files';
import { probes } from './probes';

const ready: Promise<ZarveloCore> = createZarvelo({ locateFile: () => wasmUrl });

function copyIn(core: ZarveloCore, bytes: Uint8Array): number {
  const ptr = core._malloc(Math.max(bytes.length, 1));
  core.HEAPU8.set(bytes, ptr);
  return ptr;  // the core frees it
}

function picture(core: ZarveloCore, ptr: number): Picture {
  const width = core._zv_preview_size(0);
  const height = core._zv_preview_size(1);
  return { width, height, rgb: core.HEAPU8.slice(ptr, ptr + width * height * 3) };
}

function view(core: ZarveloCore): View {
  const state = JSON.parse(core.UTF8ToString(core._zv_state()));
  return {
    state,
    start: { day: picture(core, core._zv_preview(0, 1)), night: picture(core, core._zv_preview(0, 0)) },
    logo: { day: picture(core, core._zv_preview(1, 1)), night: picture(core, core._zv_preview(1, 0)) },
    palettes: {
      day: core.HEAPU8.slice(core._zv_palette(1), core._zv_palette(1) + 768),
      night: core.HEAPU8.slice(core._zv_palette(0), core._zv_palette(0) + 768),
    },
    fit: state.fitted ? picture(core, core._zv_fit_preview()) : null,
  };
}

async function decode(file: Blob): Promise<ImageData | null> {
  try {
    const bitmap = await createImageBitmap(file, { imageOrientation: 'from-image', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', { colorSpace: 'srgb' })!;
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    return context.getImageData(0, 0, canvas.width, canvas.height, { colorSpace: 'srgb' });
  } catch {
    return null;
  }
}

// The formats this browser decodes, found once by decoding the probes.
let decodable: Promise<PictureFormat[]> | null = null;
function decodableFormats(): Promise<PictureFormat[]> {
  decodable ??= Promise.all(Object.entries(probes).map(async ([format, base64]) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    try {
      (await createImageBitmap(new Blob([bytes]))).close();
      return format as PictureFormat;
    } catch {
      return null;
    }
  })).then((found) => [...commonFormats, ...found.filter((f): f is PictureFormat => f !== null)]);
  return decodable;
}

// A file the browser could not decode: damaged when it is of a format the browser takes,
// else the page names the format and the formats it takes.
async function undecodable(core: ZarveloCore, bytes: Uint8Array): Promise<Pick<Reply, 'ok' | 'unknownFormat'>> {
  core._zv_photo_undecodable();
  const format = pictureFormat(bytes);
  const formats = await decodableFormats();
  if (format && formats.includes(format)) return { ok: false };
  return { ok: false, unknownFormat: { format, formats } };
}

async function fit(core: ZarveloCore, file: Blob, s: FitSettings): Promise<Pick<Reply, 'ok' | 'unknownFormat'>> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (isBmp(bytes)) {
    return { ok: core._zv_fit_bmp(copyIn(core, bytes), bytes.length, s.target, s.mode, s.colours, s.background,
      s.zoom, s.centre ? s.centre[0] : -1, s.centre ? s.centre[1] : -1) === 1 };
  }
  const image = await decode(file);
  if (!image) return undecodable(core, bytes.subarray(0, 16));
  const rgba = new Uint8Array(image.data.buffer, image.data.byteOffset, image.data.byteLength);
  return { ok: core._zv_fit_photo(copyIn(core, rgba), image.width, image.height, s.target, s.mode, s.colours,
    s.background, s.zoom, s.centre ? s.centre[0] : -1, s.centre ? s.centre[1] : -1) === 1 };
}

async function handle(core: ZarveloCore, request: Request): Promise<Omit<Reply, 'id' | 'view' | 'message'>> {
  switch (request.op) {
    case 'init': {
      core._zv_set_language(request.language === 'en' ? 1 : 0);
      const count = core._malloc(4);
      const ptr = core._zv_overlay_lines(count);
      const segments = core.HEAP32[count >> 2];
      core._free(count);
      return { ok: true, lines: core.HEAP32.slice(ptr >> 2, (ptr >> 2) + segments * 5) };
    }
    case 'language':
      core._zv_set_language(request.language === 'en' ? 1 : 0);
      return { ok: true };
    case 'load': {
      const bytes = new Uint8Array(request.bytes);
      const nameLength = core.lengthBytesUTF8(request.name) + 1;
      const name = core._malloc(nameLength);
      core.stringToUTF8(request.name, name, nameLength);
      const ok = core._zv_load(copyIn(core, bytes), bytes.length, name) === 1;
      core._free(name);
      return { ok };
    }
    case 'grid': return { ok: core._zv_grid(request.on ? 1 : 0) === 1 };
    case 'undo': return { ok: core._zv_undo() === 1 };
    case 'redo': return { ok: core._zv_redo() === 1 };
    case 'fixDayNight': return { ok: core._zv_fix_day_night(request.day ? 1 : 0) === 1 };
    case 'colour': {
      const [r, g, b] = request.rgb;
      return { ok: core._zv_set_colour(request.day ? 1 : 0, request.index, r, g, b) === 1 };
    }
    case 'save': {
      const ptr = core._zv_save(request.mode);
      if (!ptr) return { ok: false };
      return { ok: true, bytes: core.HEAPU8.slice(ptr, ptr + core._zv_saved_size()) };
    }
    case 'accept': return { ok: core._zv_accept_saved(request.mode) === 1 };
    case 'fit': return fit(core, request.file, request.settings);
    case 'apply': return { ok: core._zv_apply_fit() === 1 };
    case 'textInfo': return { ok: true, info: JSON.parse(core.UTF8ToString(core._zv_text_info(request.position, request.overlong ? 1 : 0))) };
    case 'textStore': {
      const text = stringIn(core, request.text);
      const ok = core._zv_text_store(request.position, text, request.overlong ? 1 : 0) === 1;
      core._free(text);
      return { ok, info: JSON.parse(core.UTF8ToString(core._zv_text_info(request.position, request.overlong ? 1 : 0))) };
    }
    case 'textSearch': {
      const pattern = stringIn(core, request.pattern);
      const hit = core._zv_text_search(pattern, request.restart ? 1 : 0);
      core._free(pattern);
      return { ok: true, hit };
    }
    case 'textExport': return { ok: true, bytes: out(core, core._zv_text_export(request.table ? 1 : 0)) };
    case 'textImport': {
      const bytes = new Uint8Array(request.bytes);
      const ok = core._zv_text_import(copyIn(core, bytes), bytes.length, request.overlong ? 1 : 0) === 1;
      return { ok, report: ok ? JSON.parse(core.UTF8ToString(core._zv_text_report())) : undefined };
    }
    case 'textAccept': return { ok: core._zv_text_accept() === 1 };
    case 'textReread': core._zv_text_reread(); return { ok: true };
    case 'exportBin': return { ok: true, bytes: out(core, core._zv_export_bin()) };
    case 'exportBmp': return { ok: true, bytes: out(core, core._zv_export_bmp(request.logo ? 1 : 0, request.day ? 1 : 0)) };
  }
}

function stringIn(core: ZarveloCore, text: string): number {
  const length = core.lengthBytesUTF8(text) + 1;
  const ptr = core._malloc(length);
  core.stringToUTF8(text, ptr, length);
  return ptr;
}

function out(core: ZarveloCore, ptr: number): Uint8Array {
  return core.HEAPU8.slice(ptr, ptr + core._zv_out_size());
}

// The text list goes to the page only when it changed.
let textsSent = -1;

// One request at a time, in order.
let queue: Promise<unknown> = Promise.resolve();
self.onmessage = (event: MessageEvent<{ id: number; request: Request }>) => {
  queue = queue.then(async () => {
    const core = await ready;
    const { id, request } = event.data;
    const result = await handle(core, request);
    const reply: Reply = { id, ...result, message: core.UTF8ToString(core._zv_message()), view: view(core) };
    if (reply.view.state.texts.generation !== textsSent) {
      textsSent = reply.view.state.texts.generation;
      reply.rows = JSON.parse(core.UTF8ToString(core._zv_text_rows()));
    }
    const transfer: Transferable[] = [];
    if (reply.bytes) transfer.push(reply.bytes.buffer);
    (self as unknown as Worker).postMessage(reply, transfer);
  });
};
