// The line table and the variables of the list's file in a WebAssembly
// module, read from its DWARF 4: for the page, from the debugging file of
// the module that Emscripten built (sumber.mjs); for the workshop, from the
// module that its worker linked from the learner's list.cpp (compiled with
// -gdwarf-4: bengkel/pekerja.js). The result:
//   tabel   for each function of the list's file (a sequence of the line
//           table), [start, end, offset, line, offset, line, ...], offsets
//           in the module, in order. The line of an offset is that of the
//           last row at or before it; a row of another file, or of line 0,
//           has the line of the row before it (code the compiler made, such
//           as its instrumentation's calls, or a header's inline code run
//           from the list's, such as the traced Node's default member
//           initializers);
//   fungsi  for each function of the list's file, [start, end, variables],
//           each local variable or parameter at a fixed offset from the
//           frame base as [name, offset, kind, size, firstLine, lastLine],
//           in the order declared, kind as bind.cpp's kenalVariabel takes
//           it (0 a Node*, 1 a signed and 2 an unsigned integer, 3 a bool,
//           4 another), and the lines the lines of the block it is
//           declared in (0 and 0 for the function's whole body).
// DWARF's addresses count from the start of the code section's contents;
// the offsets here count from the module's start, as a stack trace names
// them. Code the linker left out (its address made -1 or -2) is left out.
// `isList(path)` says whether a file, as the DWARF names it (joined to its
// folder and the compilation's folder), is the list's.
'use strict';

const Dwarf = (() => {
    // Reads the fields of a section, little-endian.
    class Pembaca {
        constructor(bytes, at = 0) {
            this.bytes = bytes;
            this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
            this.at = at;
        }
        u8() { return this.view.getUint8(this.at++); }
        i8() { return this.view.getInt8(this.at++); }
        u16() { const v = this.view.getUint16(this.at, true); this.at += 2; return v; }
        u32() { const v = this.view.getUint32(this.at, true); this.at += 4; return v; }
        u64() { const v = Number(this.view.getBigUint64(this.at, true)); this.at += 8; return v; }
        blok(n) { this.at += n; return this.bytes.subarray(this.at - n, this.at); }
        uleb() {
            let value = 0;
            for (let shift = 0; ; shift += 7) {
                const byte = this.u8();
                value += (byte & 0x7f) * 2 ** shift;
                if (byte < 0x80) return value;
            }
        }
        sleb() {
            let value = 0;
            let shift = 0;
            let byte;
            do {
                byte = this.u8();
                value += (byte & 0x7f) * 2 ** shift;
                shift += 7;
            } while (byte >= 0x80);
            return byte & 0x40 ? value - 2 ** shift : value;
        }
        teks() {
            const end = this.bytes.indexOf(0, this.at);
            if (end < 0) throw new RangeError('a string without its end');
            const text = new TextDecoder().decode(this.bytes.subarray(this.at, end));
            this.at = end + 1;
            return text;
        }
    }

    // Each section of a WebAssembly module, in order: {id, at (where the
    // section starts), start and end (of its contents), name (of a custom
    // section, whose contents start after it)}. The one walk of a module's
    // sections, for this file and blok.js.
    function bagianModul(modul) {
        const r = new Pembaca(modul, 8);
        const semua = [];
        while (r.at < modul.length) {
            const at = r.at;
            const id = r.u8();
            const size = r.uleb();
            const end = r.at + size;
            let name;
            if (id === 0) {
                const nameLength = r.uleb();
                name = new TextDecoder().decode(modul.subarray(r.at, r.at + nameLength));
                r.at += nameLength;
            }
            semua.push({id, at, start: r.at, end, name});
            r.at = end;
        }
        return semua;
    }

    // The module's custom sections by name, where its code section's
    // contents start, and where the custom sections that follow the code
    // start (the names, the debugging information), which a page can leave
    // out without moving any code.
    function bagian(modul) {
        const custom = {};
        let codeStart = -1;
        let customAfterCode = modul.length;
        for (const {id, at, start, end, name} of bagianModul(modul)) {
            if (id === 10) codeStart = start;
            if (id === 0 && codeStart >= 0 && customAfterCode === modul.length) customAfterCode = at;
            if (id !== 0 && customAfterCode < modul.length) {
                throw new Error('a section other than custom after the custom sections that follow the code');
            }
            if (id === 0) custom[name] = modul.subarray(start, end);
        }
        if (codeStart < 0) throw new Error('no code section');
        return {custom, codeStart, customAfterCode};
    }

    // One line table's header: its files, 1 and up, each {folder, name},
    // and where its program starts and ends.
    function kepala(r, compDir) {
        const length = r.u32();
        const end = r.at + length;
        const version = r.u16();
        if (version < 2 || version > 4) throw new Error(`a DWARF ${version} line table: DWARF 4 is read`);
        const headerLength = r.u32();
        const programStart = r.at + headerLength;
        const minimumLength = r.u8();
        if (version >= 4) r.u8();  // operations per instruction: 1 but for VLIW
        r.u8();  // default_is_stmt
        const lineBase = r.i8();
        const lineRange = r.u8();
        const opcodeBase = r.u8();
        const operands = [0];
        for (let i = 1; i < opcodeBase; ++i) operands.push(r.u8());
        const folders = [compDir];  // 0: the compilation's own folder
        for (let folder = r.teks(); folder !== ''; folder = r.teks()) folders.push(folder);
        const files = [null];
        for (let name = r.teks(); name !== ''; name = r.teks()) {
            const folder = folders[r.uleb()] ?? '';
            r.uleb();
            r.uleb();
            files.push({folder, name});
        }
        return {end, programStart, minimumLength, lineBase, lineRange, opcodeBase, operands, files};
    }

    const pathOf = ({folder, name}) => (name.startsWith('/') || !folder ? name
        : `${folder.replace(/\/$/, '')}/${name}`);

    // The rows of one line table's program, each [address, line, file], a
    // sequence ending in a row [address, 0, 0, true].
    function baris(r, h) {
        const rows = [];
        let address = 0;
        let file = 1;
        let line = 1;
        const reset = () => {
            address = 0;
            file = 1;
            line = 1;
        };
        r.at = h.programStart;
        while (r.at < h.end) {
            const op = r.u8();
            if (op >= h.opcodeBase) {
                const adjusted = op - h.opcodeBase;
                address += Math.floor(adjusted / h.lineRange) * h.minimumLength;
                line += h.lineBase + (adjusted % h.lineRange);
                rows.push([address, line, file]);
            } else if (op === 0) {
                const length = r.uleb();
                const next = r.at + length;
                const sub = r.u8();
                if (sub === 1) {
                    rows.push([address, 0, 0, true]);
                    reset();
                } else if (sub === 2) {
                    address = length - 1 === 8 ? r.u64() : r.u32();
                }
                r.at = next;  // define_file, set_discriminator and others: not needed
            } else if (op === 1) {
                rows.push([address, line, file]);
            } else if (op === 2) {
                address += r.uleb() * h.minimumLength;
            } else if (op === 3) {
                line += r.sleb();
            } else if (op === 4) {
                file = r.uleb();
            } else if (op === 8) {
                address += Math.floor((255 - h.opcodeBase) / h.lineRange) * h.minimumLength;
            } else if (op === 9) {
                address += r.u16();
            } else {
                for (let i = 0; i < h.operands[op]; ++i) r.uleb();
            }
        }
        return rows;
    }

    // Addresses the linker gave to code it left out (-1, -2).
    const dropped = (address) => address >= 0xfffffff0;

    // The table, from .debug_line, whose line tables' compilation folders
    // `compDirs` gives by offset; and each line table's files by offset.
    function tabelDari(debugLine, isList, codeStart, compDirs) {
        const r = new Pembaca(debugLine);
        const tabel = [];
        const filesAt = new Map();
        while (r.at < debugLine.length) {
            const at = r.at;
            const h = kepala(r, compDirs.get(at) ?? '');
            filesAt.set(at, h.files);
            const inList = h.files.map((f) => f !== null && isList(pathOf(f)));
            let rows = [];
            for (const [address, line, file, end] of baris(r, h)) {
                let n = inList[file] ? line : 0;
                if (n === 0 && rows.length > 0) n = rows[rows.length - 1][1];
                rows.push([address + codeStart, n]);
                if (!end) continue;
                if (rows.some(([, m]) => m > 0) && !dropped(rows[0][0] - codeStart)) {
                    tabel.push([rows[0][0], rows[rows.length - 1][0], ...rows.slice(0, -1).flat()]);
                }
                rows = [];
            }
            r.at = h.end;
        }
        return {tabel, filesAt};
    }

    // DWARF's names for what is read of .debug_info.
    const TAG = {subprogram: 0x2e, variable: 0x34, parameter: 0x05, pointer: 0x0f, base: 0x24,
                 structure: 0x13, class: 0x02, typedef: 0x16, constType: 0x26, volatileType: 0x35,
                 lexicalBlock: 0x0b};
    const AT = {name: 0x03, location: 0x02, lowPc: 0x11, highPc: 0x12, stmtList: 0x10, compDir: 0x1b,
                declFile: 0x3a, type: 0x49, encoding: 0x3e, byteSize: 0x0b};
    const ENCODING = {boolean: 0x02, signed: 0x05, signedChar: 0x06, unsigned: 0x07, unsignedChar: 0x08};
    const DW_OP_fbreg = 0x91;

    // Reads one attribute's value in `form`: a number, a string, the bytes
    // of a block, or an address as {alamat}, so that a DW_AT_high_pc in that
    // form is taken as the end, not as a length.
    function nilai(r, form, strings, addressSize) {
        switch (form) {
        case 0x01: return {alamat: addressSize === 8 ? r.u64() : r.u32()};  // addr
        case 0x03: return r.blok(r.u16());  // block2
        case 0x04: return r.blok(r.u32());  // block4
        case 0x09: case 0x18: return r.blok(r.uleb());  // block, exprloc
        case 0x0a: return r.blok(r.u8());  // block1
        case 0x0b: case 0x0c: case 0x11: return r.u8();  // data1, flag, ref1
        case 0x05: case 0x12: return r.u16();  // data2, ref2
        case 0x06: case 0x10: case 0x13: case 0x17: return r.u32();  // data4, ref_addr, ref4, sec_offset
        case 0x07: case 0x14: case 0x20: return r.u64();  // data8, ref8, ref_sig8
        case 0x0d: return r.sleb();  // sdata
        case 0x0f: case 0x15: return r.uleb();  // udata, ref_udata
        case 0x08: return r.teks();  // string
        case 0x0e: return new Pembaca(strings, r.u32()).teks();  // strp
        case 0x16: return nilai(r, r.uleb(), strings, addressSize);  // indirect
        case 0x19: return true;  // flag_present
        default: throw new Error(`DWARF form 0x${form.toString(16)}: DWARF 4 is read`);
        }
    }

    // The entries of each compilation unit of .debug_info, as a tree:
    // {tag, atribut: {code: value}, anak: [entries], offset}, by offset in
    // their unit too.
    function entriDari(info, abbrev, strings) {
        const units = [];
        const r = new Pembaca(info);
        while (r.at < info.length) {
            const unitStart = r.at;
            const end = r.at + 4 + r.u32();
            const version = r.u16();
            if (version < 2 || version > 4) throw new Error(`a DWARF ${version} unit: DWARF 4 is read`);
            const abbrevAt = r.u32();
            const addressSize = r.u8();
            const codes = new Map();
            const a = new Pembaca(abbrev, abbrevAt);
            for (let code = a.uleb(); code !== 0; code = a.uleb()) {
                const tag = a.uleb();
                const hasChildren = a.u8() === 1;
                const fields = [];
                for (let at = a.uleb(), form = a.uleb(); at !== 0 || form !== 0; at = a.uleb(), form = a.uleb()) {
                    fields.push([at, form]);
                }
                codes.set(code, {tag, hasChildren, fields});
            }
            const byOffset = new Map();
            const root = {anak: []};
            const stack = [root];
            while (r.at < end) {
                const offset = r.at - unitStart;
                const code = r.uleb();
                if (code === 0) {
                    stack.pop();
                    if (stack.length === 0) break;
                    continue;
                }
                const kind = codes.get(code);
                if (!kind) throw new Error(`no abbreviation ${code}`);
                const entry = {tag: kind.tag, atribut: {}, anak: [], offset};
                for (const [at, form] of kind.fields) entry.atribut[at] = nilai(r, form, strings, addressSize);
                stack[stack.length - 1].anak.push(entry);
                byOffset.set(offset, entry);
                if (kind.hasChildren) stack.push(entry);
            }
            units.push({root: root.anak[0], byOffset});
            r.at = end;
        }
        return units;
    }

    // [kind, size] of a variable's type entry, as kenalVariabel takes it.
    function jenis(type, byOffset) {
        const bare = (t) => {
            while (t && (t.tag === TAG.constType || t.tag === TAG.volatileType || t.tag === TAG.typedef)) {
                t = byOffset.get(t.atribut[AT.type]);
            }
            return t;
        };
        const t = bare(type);
        if (!t) return [4, 0];
        if (t.tag === TAG.pointer) {
            const to = bare(byOffset.get(t.atribut[AT.type]));
            const isNode = to && (to.tag === TAG.structure || to.tag === TAG.class) && to.atribut[AT.name] === 'Node';
            return isNode ? [0, t.atribut[AT.byteSize] ?? 4] : [4, 0];
        }
        if (t.tag !== TAG.base) return [4, 0];
        const size = t.atribut[AT.byteSize];
        switch (t.atribut[AT.encoding]) {
        case ENCODING.boolean: return [3, size];
        case ENCODING.signed: case ENCODING.signedChar: return [1, size];
        case ENCODING.unsigned: case ENCODING.unsignedChar: return [2, size];
        default: return [4, 0];
        }
    }

    // [first, last] of the lines of `tabel` whose code lies from `begin` up
    // to `end` (offsets in the module), or [0, 0].
    function barisDi(tabel, begin, end) {
        let first = 0;
        let last = 0;
        for (const urutan of tabel) {
            for (let i = 2; i < urutan.length; i += 2) {
                if (urutan[i] < begin || urutan[i] >= end || urutan[i + 1] === 0) continue;
                first = first === 0 ? urutan[i + 1] : Math.min(first, urutan[i + 1]);
                last = Math.max(last, urutan[i + 1]);
            }
        }
        return [first, last];
    }

    // The functions, from .debug_info with the line tables' files, and the
    // lines of their blocks from `tabel`.
    function fungsiDari(units, filesAt, isList, codeStart, tabel) {
        const hasil = [];
        for (const {root, byOffset} of units) {
            const files = filesAt.get(root?.atribut[AT.stmtList]) ?? [];
            const fromList = (entry) => {
                const file = files[entry.atribut[AT.declFile]];
                return Boolean(file) && isList(pathOf(file));
            };
            const visit = (entry) => {
                const a = entry.atribut;
                if (entry.tag === TAG.subprogram && a[AT.lowPc] !== undefined && a[AT.highPc] !== undefined &&
                    fromList(entry) && !dropped(a[AT.lowPc].alamat)) {
                    const begin = a[AT.lowPc].alamat;
                    const end = typeof a[AT.highPc] === 'object' ? a[AT.highPc].alamat : begin + a[AT.highPc];
                    const variabel = [];
                    const locals = (e, lines) => {
                        for (const v of e.anak) {
                            if (v.tag === TAG.variable || v.tag === TAG.parameter) {
                                const where = v.atribut[AT.location];
                                const name = v.atribut[AT.name];
                                if (where instanceof Uint8Array && where[0] === DW_OP_fbreg && typeof name === 'string') {
                                    const offset = new Pembaca(where, 1).sleb();
                                    variabel.push([name, offset, ...jenis(byOffset.get(v.atribut[AT.type]), byOffset), ...lines]);
                                }
                            }
                            let inner = lines;
                            if (v.tag === TAG.lexicalBlock) {
                                const b = v.atribut;
                                inner = [0, 0];
                                if (b[AT.lowPc] !== undefined && b[AT.highPc] !== undefined) {
                                    const low = b[AT.lowPc].alamat;
                                    const high = typeof b[AT.highPc] === 'object' ? b[AT.highPc].alamat : low + b[AT.highPc];
                                    inner = barisDi(tabel, low + codeStart, high + codeStart);
                                }
                            }
                            locals(v, inner);
                        }
                    };
                    locals(entry, [0, 0]);
                    hasil.push([begin + codeStart, end + codeStart, variabel]);
                }
                entry.anak.forEach(visit);
            };
            if (root) visit(root);
        }
        return hasil;
    }

    // {tabel, fungsi} of the module whose DWARF is in `berkas` (its bytes:
    // the module itself, or its separate debugging file), its code section's
    // contents starting at `codeStart` in the module (by default, where they
    // start in `berkas`).
    function baca(berkas, isList, codeStart = undefined) {
        const {custom, codeStart: ownStart} = bagian(berkas);
        codeStart ??= ownStart;
        for (const name of ['.debug_line', '.debug_info', '.debug_abbrev']) {
            if (!custom[name]) throw new Error(`the module has no ${name}`);
        }
        const units = entriDari(custom['.debug_info'], custom['.debug_abbrev'], custom['.debug_str'] ?? new Uint8Array());
        const compDirs = new Map(units.filter(({root}) => root?.atribut[AT.stmtList] !== undefined)
            .map(({root}) => [root.atribut[AT.stmtList], root.atribut[AT.compDir] ?? '']));
        const {tabel, filesAt} = tabelDari(custom['.debug_line'], isList, codeStart, compDirs);
        return {tabel, fungsi: fungsiDari(units, filesAt, isList, codeStart, tabel)};
    }

    return {baca, bagian, bagianModul, Pembaca};
})();

if (typeof module !== 'undefined') module.exports = Dwarf;
