#pragma once

#include <iterator>
#include <optional>
#include <string_view>

namespace model_prices {

/// What the shop asks for one vehicle model.
struct ModelPrice {
  /// Coins a purchase requires and deducts.
  int price;
  /// The price label shown while the model is not owned; a fixed text, not always the price.
  std::string_view label;
};

/// Models 1 to 26, in model order (entry 0 is model 1). Model 0 is free and never sold.
inline constexpr ModelPrice kPrices[] = {
    {1500, " 1500"},  {2000, " 2000"},   {2500, " 3000"},   {3000, " 3500"},   {3500, " 4000"},
    {4000, " 4500"},  {4500, " 1500"},   {5000, " 5000"},   {6000, " 6000"},   {15000, " 7000"},
    {15000, " 8500"}, {15000, " 10000"}, {15000, " 12000"}, {15000, " 14500"}, {15000, "15000"},
    {15000, "15000"}, {15000, "15000"},  {15000, "15000"},  {15000, "15000"},  {15000, "15000"},
    {15000, "15000"}, {15000, "15000"},  {15000, "15000"},  {15000, "15000"},  {15000, "15000"},
    {15000, "15000"},
};

/// The shop entry of a model, or none for model 0 and models past the table.
constexpr std::optional<ModelPrice> priceOf(int model) {
  if (model < 1 || model > static_cast<int>(std::size(kPrices))) return std::nullopt;
  return kPrices[static_cast<size_t>(model - 1)];
}

}  // namespace model_prices
