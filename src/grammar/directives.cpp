/*
 * Defines the one object behind each directive name, such as rs, and picks out the two actions
 * that leave alone the state directives restore. The objects hold no data: operator[] wraps the
 * subject in a parser, which hands it to the policy's static run.
 */
#include "grammar/directives.hpp"
#include "actions/actions.hpp"

namespace tarsk {

// They set the flag classification reads, which no directive keeps.
bool detail::leaves_restored_state(flat_action action)
{
    return action == &beginTypedefResolution || action == &endTypedefResolution;
}

namespace directive {

// The header's extern declarations give these const objects external linkage; without them each
// would be private to this file.
directive_gen<detail::rs_policy> const rs = directive_gen<detail::rs_policy>();
directive_gen<detail::rt_policy> const rt = directive_gen<detail::rt_policy>();
directive_gen<detail::ct_policy> const ct = directive_gen<detail::ct_policy>();
directive_gen<detail::tdc_policy> const tdc = directive_gen<detail::tdc_policy>();
directive_gen<detail::pdt_policy> const pdt = directive_gen<detail::pdt_policy>();
directive_gen<detail::pdf_policy> const pdf = directive_gen<detail::pdf_policy>();
directive_gen<detail::pdl_policy> const pdl = directive_gen<detail::pdl_policy>();
directive_gen<detail::sss_policy> const sss = directive_gen<detail::sss_policy>();
directive_gen<detail::ud_policy> const ud = directive_gen<detail::ud_policy>();
directive_gen<detail::lrs_policy> const lrs = directive_gen<detail::lrs_policy>();
directive_gen<detail::kpf_policy> const kpf = directive_gen<detail::kpf_policy>();
directive_gen<detail::lookahead_policy> const lookahead = directive_gen<detail::lookahead_policy>();

}  // namespace directive
}  // namespace tarsk
