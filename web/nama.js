// The names in a list after a step, as the module sends it: its pointers
// by name, and each node's name by its number. A node's name is for
// display only ("[22]", "[5#3]"); what a step did names nodes by number.
// Used by the drawing's layout, its sentences and its questions.
'use strict';

const Nama = (() => {
    // HEAD, TAIL and temp, then the list's own local pointers where the step
    // has them, in the order first written: [name, {number, value, name} or
    // null].
    const penunjuk = (daftar) => [['HEAD', daftar.head], ['TAIL', daftar.tail], ['temp', daftar.temp],
        ...(daftar.locals ?? []).map((l) => [l.name, l.to])];

    // Where each pointer points, by name: a node's number, or null.
    const tujuanPenunjuk = (daftar) =>
        new Map(penunjuk(daftar).map(([nama, ke]) => [nama, ke === null ? null : ke.number]));

    // The function that names a node of `daftar` by its number: a node
    // drawn, or one pointed at and not drawn, by its name, and else by the
    // names in `lain` (number -> name: what a step says of its own node),
    // or "#number"; null is "/", and a pointer that is no node's "?".
    function penamaNode(daftar, lain = new Map()) {
        const nama = new Map(lain);
        for (const [nomor, n] of Object.entries(daftar.undrawn ?? {})) nama.set(Number(nomor), n);
        for (const n of [...daftar.chain, ...daftar.others]) nama.set(n.number, n.name);
        return (nomor) => nomor === null ? '/' : nomor === '?' ? '?' : (nama.get(nomor) ?? `#${nomor}`);
    }

    return {penunjuk, tujuanPenunjuk, penamaNode};
})();

if (typeof module !== 'undefined') module.exports = Nama;
