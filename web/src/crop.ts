// The crop frame's limits as the page applies them while the user drags or zooms; the core
// clamps again, so these only keep the drawn frame where the fit will put it.

export const maxZoom = 16;

export function clampZoom(zoom: number): number {
  if (!Number.isFinite(zoom)) return 1;
  return Math.round(Math.min(maxZoom, Math.max(1, zoom)) * 100) / 100;
}

// A frame centre that keeps a frame of `size` inside a photo of `photo` (all in photo pixels);
// a frame larger than the photo stays centred on that axis.
export function clampCentre(centre: [number, number], size: [number, number], photo: [number, number]): [number, number] {
  const axis = (c: number, s: number, p: number) => (s >= p ? p / 2 : Math.min(p - s / 2, Math.max(s / 2, c)));
  return [axis(centre[0], size[0], photo[0]), axis(centre[1], size[1], photo[1])];
}

// The centre for a frame of `size` whose corner falls on whole photo pixels, so a dragged
// frame cuts the photo where the pixels are.
export function snapCentre(centre: [number, number], size: [number, number]): [number, number] {
  return [Math.round(centre[0] - size[0] / 2) + size[0] / 2, Math.round(centre[1] - size[1] / 2) + size[1] / 2];
}
