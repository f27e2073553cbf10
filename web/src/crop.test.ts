import { describe, expect, it } from 'vitest';
import { clampCentre, clampZoom, snapCentre } from './crop';

describe('clampCentre', () => {
  it.each([
    // centre, frame size, photo, expected
    [[320, 234], [320, 234], [640, 468], [320, 234]],
    [[0, 0], [320, 234], [640, 468], [160, 117]],
    [[1000, 1000], [320, 234], [640, 468], [480, 351]],
    [[100, 50], [640, 200], [640, 468], [320, 100]],  // frame as wide as the photo: centred across
    [[10, 10], [800, 600], [640, 468], [320, 234]],   // wider and taller: centred
  ] as const)('%j of %j in %j gives %j', (centre, size, photo, expected) => {
    expect(clampCentre([...centre], [...size], [...photo])).toEqual(expected);
  });
});

describe('clampZoom', () => {
  it.each([[0.5, 1], [1, 1], [2.345, 2.35], [16, 16], [40, 16], [Number.NaN, 1]])('%d gives %d', (zoom, expected) => {
    expect(clampZoom(zoom)).toBe(expected);
  });
});

describe('snapCentre', () => {
  it.each([
    [[260.4, 194.6], [320, 234], [260, 195]],
    [[100.25, 50.5], [161, 75], [100.5, 50.5]],  // odd sizes: the corner on a whole pixel
  ] as const)('%j for %j gives %j', (centre, size, expected) => {
    expect(snapCentre([...centre], [...size])).toEqual(expected);
  });
});
