// Reads the PNG files the game writes (8-bit RGB or RGBA, not interlaced) into RGBA pixels.
import { deflateSync, inflateSync } from 'node:zlib';

export function decodePng(buffer) {
  const signature = '89504e470d0a1a0a';
  if (buffer.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG file');
  let width = 0, height = 0, colorType = 0;
  const data = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colorType = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (colorType !== 2 && colorType !== 6))
        throw new Error(`unsupported PNG: depth ${body[8]}, colour type ${colorType}, interlace ${body[12]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = colorType === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = rows[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

/// How far two pictures are apart: the mean difference per channel (0-255), and the share of
/// pixels of `a` that no pixel of `b` within one pixel's distance matches within `far` on
/// every channel. The neighbourhood forgives edges drawn half a pixel apart (two renderers
/// sample differently); a missing or moved sprite still counts in full.
export function comparePictures(a, b, far = 48) {
  if (a.width !== b.width || a.height !== b.height)
    return { sameSize: false, mean: 255, farShare: 1 };
  const { width, height } = a;
  let sum = 0, farPixels = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      for (let k = 0; k < 3; ++k) sum += Math.abs(a.rgba[i + k] - b.rgba[i + k]);
      let matched = false;
      for (let dy = -1; dy <= 1 && !matched; ++dy) {
        for (let dx = -1; dx <= 1 && !matched; ++dx) {
          const nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const j = (ny * width + nx) * 4;
          matched = Math.abs(a.rgba[i] - b.rgba[j]) <= far && Math.abs(a.rgba[i + 1] - b.rgba[j + 1]) <= far &&
            Math.abs(a.rgba[i + 2] - b.rgba[j + 2]) <= far;
        }
      }
      if (!matched) ++farPixels;
    }
  }
  const pixels = width * height;
  return { sameSize: true, mean: sum / (pixels * 3), farShare: farPixels / pixels };
}

/// A PNG file (8-bit RGBA, no filtering) of `rgba` pixels.
export function encodePng({ width, height, rgba }) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

/// Pictures of one size side by side, halved, with a gap between them.
export function sideBySide(pictures, gap = 8) {
  const w = pictures[0].width >> 1, h = pictures[0].height >> 1;
  const width = w * pictures.length + gap * (pictures.length - 1);
  const rgba = Buffer.alloc(width * h * 4, 255);
  pictures.forEach((p, i) => {
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x)
        for (let k = 0; k < 4; ++k) {
          let sum = 0;
          for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) sum += p.rgba[((2 * y + dy) * p.width + 2 * x + dx) * 4 + k];
          rgba[(y * width + i * (w + gap) + x) * 4 + k] = sum >> 2;
        }
  });
  return { width, height: h, rgba };
}

/// Where two pictures differ: black where equal, brighter the more they differ (x4).
export function differencePicture(a, b) {
  const rgba = Buffer.alloc(a.rgba.length);
  for (let i = 0; i < a.rgba.length; i += 4) {
    for (let k = 0; k < 3; ++k) rgba[i + k] = Math.min(255, 4 * Math.abs(a.rgba[i + k] - b.rgba[i + k]));
    rgba[i + 3] = 255;
  }
  return { width: a.width, height: a.height, rgba };
}
