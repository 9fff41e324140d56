// A zip of entries stored as they are (no compression): the few lines a
// SCORM package needs, the same bytes for the same entries (fixed dates,
// in the order given). Platforms read it as any zip; the package is
// uploaded once, and its learners get the page itself.
const storedZip = (() => {
  const CRC_TABLE = new Uint32Array(256);
  for (let n = 0; n < 256; n += 1) {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    CRC_TABLE[n] = c;
  }
  const crc32 = (bytes) => {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i += 1) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  // 1 January 1980, 00:00, in the DOS form zips keep.
  const DATE = (1 << 5) | 1;
  // A regular file, rw-r--r--, as a Unix system made it.
  const ATTRIBUTES = 0o100644 * 0x10000;
  const MADE_BY = (3 << 8) | 20;
  const NEEDS = 10;

  // ENTRIES: [{name (ASCII), bytes (Uint8Array)}, ...].
  return (entries) => {
    const encoder = new TextEncoder();
    const parts = [];
    const central = [];
    let offset = 0;
    for (const entry of entries) {
      const name = encoder.encode(entry.name);
      const crc = crc32(entry.bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, NEEDS, true);
      local.setUint16(12, DATE, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, entry.bytes.length, true);
      local.setUint32(22, entry.bytes.length, true);
      local.setUint16(26, name.length, true);
      const record = new DataView(new ArrayBuffer(46));
      record.setUint32(0, 0x02014b50, true);
      record.setUint16(4, MADE_BY, true);
      record.setUint16(6, NEEDS, true);
      record.setUint16(14, DATE, true);
      record.setUint32(16, crc, true);
      record.setUint32(20, entry.bytes.length, true);
      record.setUint32(24, entry.bytes.length, true);
      record.setUint16(28, name.length, true);
      record.setUint32(38, ATTRIBUTES, true);
      record.setUint32(42, offset, true);
      parts.push(new Uint8Array(local.buffer), name, entry.bytes);
      central.push(new Uint8Array(record.buffer), name);
      offset += 30 + name.length + entry.bytes.length;
    }
    const centralSize = central.reduce((size, part) => size + part.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, entries.length, true);
    end.setUint16(10, entries.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    const all = parts.concat(central, [new Uint8Array(end.buffer)]);
    const out = new Uint8Array(offset + centralSize + 22);
    let at = 0;
    for (const part of all) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  };
})();
