// A list after a step as the module sends it, built by hand for the tests
// under node of the page's words and questions (kalimat.test.mjs,
// tebak.test.mjs): `nodes` are [number, value, next, prev]
// with optional flags; `chain` the numbers from HEAD; pointers numbers or
// null; `locals` [name, number].
export function list({nodes, chain, head = null, tail = null, temp = null, locals = []}) {
    const all = new Map(nodes.map(([number, value, next, prev, flags = {}]) => [number, {
        number, value, name: `[${value}]`, next, prev, step: null, deleted: false, lost: false, prevMismatch: false, numbered: false, ...flags}]));
    const pointer = (n) => n === null ? null : {number: n, value: all.get(n).value, name: all.get(n).name};
    return {
        chain: chain.map((n) => all.get(n)), chainLeftOut: 0,
        others: [...all.values()].filter((n) => !chain.includes(n.number)), othersLeftOut: 0,
        head: pointer(head), tail: pointer(tail), temp: pointer(temp),
        locals: locals.map(([name, n]) => ({name, to: pointer(n)})), undrawn: {}, circle: null,
    };
}
