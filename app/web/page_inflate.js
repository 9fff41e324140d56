// Inflates zlib data (RFC 1950 around RFC 1951's deflate): the single
// file's wasm, where the browser has no DecompressionStream (Firefox before
// 113, Safari before 16.4). In ES5, as page_early.js that holds it.
// quindoraInflate(Uint8Array) gives the bytes, or throws on data it cannot read.
function quindoraInflate(data) {
  'use strict';
  var LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115,
    131, 163, 195, 227, 258];
  var LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  var DISTANCE_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537,
    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  var DISTANCE_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12,
    13, 13];
  var LENGTHS_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
  var at = 2;  // past the zlib header
  var bits = 0;
  var count = 0;
  var out = new Uint8Array(data.length * 4);
  var size = 0;

  var take = function (n) {
    while (count < n) {
      if (at >= data.length) throw new Error('inflate: the data ends early');
      bits |= data[at++] << count;
      count += 8;
    }
    var value = bits & ((1 << n) - 1);
    bits >>>= n;
    count -= n;
    return value;
  };

  var room = function (n) {
    if (size + n <= out.length) return;
    var bigger = new Uint8Array(Math.max(out.length * 2, size + n));
    bigger.set(out);
    out = bigger;
  };

  // A canonical Huffman code from its code lengths: how many codes of
  // each length, and the symbols in code order.
  var code = function (lengths) {
    var counts = new Uint16Array(16);
    var offsets = new Uint16Array(16);
    var symbols = new Uint16Array(lengths.length);
    var i;
    for (i = 0; i < lengths.length; i++) counts[lengths[i]]++;
    counts[0] = 0;
    for (i = 1; i < 16; i++) offsets[i] = offsets[i - 1] + counts[i - 1];
    for (i = 0; i < lengths.length; i++) if (lengths[i]) symbols[offsets[lengths[i]]++] = i;
    return {counts: counts, symbols: symbols};
  };

  var decode = function (huffman) {
    var value = 0;
    var first = 0;
    var index = 0;
    for (var length = 1; length < 16; length++) {
      value |= take(1);
      var n = huffman.counts[length];
      if (value - first < n) return huffman.symbols[index + value - first];
      index += n;
      first = (first + n) << 1;
      value <<= 1;
    }
    throw new Error('inflate: a code that is not in the table');
  };

  var fixed = function () {
    var lengths = new Uint8Array(288 + 30);
    for (var i = 0; i < 288 + 30; i++) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : i < 288 ? 8 : 5;
    return [code(lengths.subarray(0, 288)), code(lengths.subarray(288))];
  };

  var dynamic = function () {
    var literals = take(5) + 257;
    var distances = take(5) + 1;
    var given = take(4) + 4;
    var lengths = new Uint8Array(19);
    var i;
    for (i = 0; i < given; i++) lengths[LENGTHS_ORDER[i]] = take(3);
    var lengthCode = code(lengths);
    lengths = new Uint8Array(literals + distances);
    for (i = 0; i < literals + distances;) {
      var symbol = decode(lengthCode);
      if (symbol < 16) {
        lengths[i++] = symbol;
        continue;
      }
      var repeated = 0;
      var times;
      if (symbol === 16) {
        if (i === 0) throw new Error('inflate: a repeat with nothing before it');
        repeated = lengths[i - 1];
        times = 3 + take(2);
      } else {
        times = symbol === 17 ? 3 + take(3) : 11 + take(7);
      }
      if (i + times > lengths.length) throw new Error('inflate: too many code lengths');
      while (times--) lengths[i++] = repeated;
    }
    return [code(lengths.subarray(0, literals)), code(lengths.subarray(literals))];
  };

  var block = function (codes) {
    for (;;) {
      var symbol = decode(codes[0]);
      if (symbol < 256) {
        room(1);
        out[size++] = symbol;
      } else if (symbol === 256) {
        return;
      } else {
        symbol -= 257;
        if (symbol >= 29) throw new Error('inflate: a length out of range');
        var length = LENGTH_BASE[symbol] + take(LENGTH_EXTRA[symbol]);
        var d = decode(codes[1]);
        if (d >= 30) throw new Error('inflate: a distance out of range');
        var distance = DISTANCE_BASE[d] + take(DISTANCE_EXTRA[d]);
        if (distance > size) throw new Error('inflate: a distance before the start');
        room(length);
        for (var k = 0; k < length; k++, size++) out[size] = out[size - distance];
      }
    }
  };

  if ((data[0] & 0x0f) !== 8 || ((data[0] << 8) | data[1]) % 31 !== 0) throw new Error('inflate: no zlib header');
  var last;
  do {
    last = take(1);
    var type = take(2);
    if (type === 0) {
      // The bits left of the byte go: a stored block starts on a byte.
      bits = 0;
      count = 0;
      if (at + 4 > data.length) throw new Error('inflate: the data ends early');
      var stored = data[at] | (data[at + 1] << 8);
      at += 4;
      if (at + stored > data.length) throw new Error('inflate: the data ends early');
      room(stored);
      out.set(data.subarray(at, at + stored), size);
      size += stored;
      at += stored;
    } else if (type === 1) {
      block(fixed());
    } else if (type === 2) {
      block(dynamic());
    } else {
      throw new Error('inflate: a block of no known type');
    }
  } while (!last);
  return out.subarray(0, size);
}
