"""Measures of pictures the gates and the difficulty score read: how a silhouette fills its box
and how close it is to a disc, how much two outlines overlap, how many colours a band holds,
how far apart two flags look."""
import functools

import numpy as np

import sources
from common import emoji, svg_bytes_to_image

OVERLAP_SIDE = 48


@functools.lru_cache(maxsize=None)
def emoji_alpha(code, size):
    return np.asarray(emoji(code, size).getchannel("A"))


def silhouette(code, size=144):
    """fill (the share of its bounding box it covers), ellipticity (1 for an ellipse) and
    aspect (short side over long side of the box) of the emoji's opaque pixels."""
    m = emoji_alpha(code, size) >= 128
    ys, xs = np.nonzero(m)
    if len(xs) < 3:
        return {"fill": 1.0, "ellipticity": 1.0, "aspect": 1.0}
    w, h = xs.max() - xs.min() + 1, ys.max() - ys.min() + 1
    spread = np.cov(np.stack([xs, ys]).astype(float))
    ellipticity = len(xs) / max(1.0, 4 * np.pi * np.sqrt(max(1e-9, np.linalg.det(spread))))
    return {"fill": round(len(xs) / float(w * h), 3), "ellipticity": round(ellipticity, 3),
            "aspect": round(min(w, h) / float(max(w, h)), 3)}


def is_disc(scores):
    return scores["ellipticity"] >= 0.95 and scores["aspect"] >= 0.8


def overlap_matrix(codes, side=OVERLAP_SIDE):
    """IoU of every pair of emoji outlines, drawn the same size in the same place."""
    masks = np.stack([(emoji_alpha(c, side) >= 128).reshape(-1) for c in codes]).astype(float)
    inter = masks @ masks.T
    area = masks.sum(axis=1)
    union = area[:, None] + area[None, :] - inter
    return inter / np.maximum(union, 1.0)


def colours(img, share=0.02):
    """How many colours (at 3 bits a channel) each cover at least `share` of the picture."""
    px = np.asarray(img.convert("RGB")).reshape(-1, 3) // 32
    _, counts = np.unique(px, axis=0, return_counts=True)
    return int((counts >= share * len(px)).sum())


@functools.lru_cache(maxsize=None)
def flag_small(cca2):
    with open(sources.flag_path(cca2), "rb") as f:
        img = svg_bytes_to_image(f.read(), 32, 24).convert("RGB")
    return np.asarray(img, dtype=float) / 255.0


def flag_distance(a, b):
    """Mean difference of two flags' pixels at 32x24 (0 = the same picture)."""
    return float(np.abs(flag_small(a) - flag_small(b)).mean())
